#include "assplace.h"

#include "asslook.h"

#include <algorithm>
#include <cmath>

namespace {

QString posTag(const PlaceKey &key, QSize canvas)
{
    const QPointF centre = box_centre(key.x, key.y, canvas);
    char tag[2 * kAssNumberCapacity + 8] = "\\pos(";
    char *end = write_ass_number(tag + 5, centre.x());
    *end++ = ',';
    end = write_ass_number(end, centre.y());
    *end++ = ')';
    return QString::fromLatin1(tag, int(end - tag));
}

// Where the text is at `time` while it moves from `from` to `to`, staying before and after.
PlaceKey between(const PlaceKey &from, const PlaceKey &to, qint64 time)
{
    if (time <= from.time)
        return from;
    if (time >= to.time)
        return to;
    const double share = double(time - from.time) / double(to.time - from.time);
    return PlaceKey {time, from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

// The start of an event as players take it: cut to centiseconds, as the event's time is written.
qint64 shownStart(qint64 microseconds)
{
    return microseconds / 10'000 * 10'000;
}

} // namespace

std::vector<PlacedStretch> placed_stretches(const TextLook &look, const SubtitleTiming &time, QSize canvas, bool split)
{
    const std::vector<PlaceKey> &keys = look.moves;
    if (keys.size() < 2)
        return {{time, posTag(keys.empty() ? PlaceKey {0, look.x, look.y} : keys.front(), canvas)}};
    const qint64 length = std::max<qint64>(0, time.end - time.start);
    const size_t stretches = split ? keys.size() - 1 : 1;
    std::vector<PlacedStretch> placed;
    for (size_t i = 0; i < stretches; ++i) {
        const PlaceKey &from = keys[i];
        const PlaceKey &to = keys[i + 1];
        // From the event's start or this keyframe, to the next keyframe or the event's end.
        const qint64 start = i == 0 ? 0 : std::clamp<qint64>(from.time, 0, length);
        const qint64 end = i + 1 == stretches ? length : std::clamp<qint64>(to.time, 0, length);
        const SubtitleTiming stretch {time.start + start, time.start + end};
        if (shownStart(stretch.end) <= shownStart(stretch.start) && stretches > 1)
            continue;
        const qint64 moveFrom = std::clamp(from.time, start, end);
        const qint64 moveTo = std::clamp(to.time, start, end);
        QString tag;
        if (from.time == to.time && moveFrom <= start)
            tag = posTag(to, canvas); // the jump is over before the stretch starts
        else if (from.time == to.time && moveFrom >= end)
            tag = posTag(from, canvas); // the jump comes when it ends
        else {
            const PlaceKey a = between(from, to, moveFrom);
            const PlaceKey b = from.time == to.time ? to : between(from, to, moveTo);
            const QPointF p = box_centre(a.x, a.y, canvas);
            const QPointF q = box_centre(b.x, b.y, canvas);
            const qint64 shown = shownStart(stretch.start);
            const auto ms = [&](qint64 at) { return QString::number((time.start + at - shown) / 1000); };
            tag = ass_number(p.x()) == ass_number(q.x()) && ass_number(p.y()) == ass_number(q.y())
                ? posTag(a, canvas)
                : QStringLiteral("\\move(%1,%2,%3,%4,%5,%6)")
                      .arg(ass_number(p.x()), ass_number(p.y()), ass_number(q.x()), ass_number(q.y()), ms(moveFrom),
                           ms(moveTo));
        }
        placed.push_back({stretch, tag});
    }
    // An event too short for players to show any stretch of it is still written, as others are.
    if (placed.empty())
        placed.push_back({time, posTag(between(keys.front(), keys.back(), keys.front().time), canvas)});
    return placed;
}
