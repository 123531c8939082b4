#include "segmenttiming.h"

#include "draftjson.h"
#include "subtitletime.h"

#include <cmath>

namespace {

constexpr qint64 kMicrosecondsPerHour = 3'600'000'000;
constexpr qint64 kLongDraftHours = 1'000'000;

qint64 limitOf(TimeLimit limit)
{
    return limit == TimeLimit::Day ? kMicrosecondsPerDay : kLongDraftHours * kMicrosecondsPerHour;
}

// A timeline number as whole microseconds. Anything at or past the limit is capped to it: such a
// time is refused anyway, and capping keeps huge values (even past 64 bits) away from undefined
// conversions and sums.
qint64 cappedMicroseconds(double value, qint64 cap)
{
    return value >= double(cap) ? cap : qint64(std::trunc(value));
}

qint64 cappedWhole(simdjson::dom::element value, qint64 cap)
{
    if (value.is_uint64() && !value.is_int64())
        return cap;
    return qMin<qint64>(value.get_int64().value(), cap);
}

simdjson::dom::element number(const JsonDocument &document, simdjson::dom::object timerange, const JsonPlace &place)
{
    const simdjson::dom::element value = document.member(timerange, place);
    if (!value.is_number())
        document.fail(place, QStringLiteral("不是数字"));
    if (value.get_double().value() < 0)
        document.fail(place, QStringLiteral("是负数"));
    return value;
}

} // namespace

SubtitleTiming read_timerange(const JsonDocument &document, simdjson::dom::object timerange, const JsonPlace &place,
                              TimeLimit limit, MissingStart missingStart)
{
    const qint64 cap = limitOf(limit);
    const JsonPlace startPlace = place.member(draft_member::kStart);
    const JsonPlace durationPlace = place.member(draft_member::kDuration);
    simdjson::dom::element start;
    const bool startGiven = missingStart == MissingStart::Refused || timerange.at_key(draft_member::kStart).error() == simdjson::SUCCESS;
    if (startGiven)
        start = number(document, timerange, startPlace);
    const simdjson::dom::element duration = number(document, timerange, durationPlace);

    // The end is `start + duration` added first and cut to a whole number afterwards, as the
    // editor's own fractional values demand; whole numbers are added exactly.
    SubtitleTiming timing;
    if (!startGiven) {
        timing.end = duration.is_double() ? cappedMicroseconds(duration.get_double().value(), cap)
                                          : cappedWhole(duration, cap);
    } else if (start.is_double() || duration.is_double()) {
        const double startValue = start.get_double().value();
        timing.start = cappedMicroseconds(startValue, cap);
        timing.end = cappedMicroseconds(startValue + duration.get_double().value(), cap);
    } else {
        timing.start = cappedWhole(start, cap);
        timing.end = qMin(timing.start + cappedWhole(duration, cap), cap);
    }

    if (limit == TimeLimit::Day)
        refuse_day_or_more(timing.end);
    if (timing.end < cap)
        return timing;
    document.fail(timing.start < cap ? durationPlace : startPlace,
              QStringLiteral("超过 %1 小时，无法转换").arg(kLongDraftHours));
}
