/*
 * Hands out tickets from one process-wide counter and lets a ticket's holder go on only once every
 * earlier ticket is finished. Tickets finished out of turn are parked in a set. When the served
 * ticket finishes, the counter steps past it and past every parked ticket that follows, then wakes
 * all waiters.
 */
#include "conversionturns.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

struct TurnState
{
    std::mutex mutex;
    std::condition_variable changed;
    quint64 nextTicket = 0;
    quint64 serving = 0;             // the oldest ticket not yet finished
    std::set<quint64> finishedAhead; // finished before their turn came (a run that never started)
};

TurnState &state()
{
    static TurnState turns;
    return turns;
}

} // namespace

quint64 ConversionTurns::takeTicket()
{
    const std::lock_guard<std::mutex> lock(state().mutex);
    return state().nextTicket++;
}

void ConversionTurns::waitForTurn(quint64 ticket)
{
    std::unique_lock<std::mutex> lock(state().mutex);
    state().changed.wait(lock, [ticket] { return state().serving == ticket; });
}

void ConversionTurns::finish(quint64 ticket)
{
    {
        const std::lock_guard<std::mutex> lock(state().mutex);
        TurnState &turns = state();
        if (ticket != turns.serving) {
            turns.finishedAhead.insert(ticket);
            return;
        }
        ++turns.serving;
        // Serving 3 with 4 and 5 parked: finishing 3 moves serving to 4, erases 4, then 5, and
        // stops at 6.
        while (turns.finishedAhead.erase(turns.serving) > 0)
            ++turns.serving;
    }
    state().changed.notify_all();
}

ConversionTicket::ConversionTicket()
    : m_ticket(ConversionTurns::takeTicket())
{
}

ConversionTicket::~ConversionTicket()
{
    finish();
}

void ConversionTicket::finish()
{
    if (!m_finished) {
        m_finished = true;
        ConversionTurns::finish(m_ticket);
    }
}
