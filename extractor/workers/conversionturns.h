#pragma once

#include <QtGlobal>

// Conversions take turns in the order their workers were created. They all write the same two
// files in the working folder, so two must never run at once; and each run's entries must reach
// the log together, in the order of the button presses. A plain mutex gives neither order.
class ConversionTurns
{
public:
    // Draws the next place in line. Call it on the thread that creates workers, in press order.
    static quint64 takeTicket();
    // Blocks until every ticket drawn before `ticket` is finished.
    static void waitForTurn(quint64 ticket);
    // Marks `ticket` finished, whether its conversion ran or not, so the next one can go.
    static void finish(quint64 ticket);
};

// A place in line, finished when it goes out of scope, also when its run never happened.
class ConversionTicket
{
public:
    ConversionTicket();
    ~ConversionTicket();
    ConversionTicket(const ConversionTicket &) = delete;
    ConversionTicket &operator=(const ConversionTicket &) = delete;

    void waitForTurn() const { ConversionTurns::waitForTurn(m_ticket); }
    void finish();

private:
    quint64 m_ticket;
    bool m_finished = false;
};
