#include "segmenttiming.h"

#include "extractionerror.h"
#include "jsonfile.h"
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

simdjson::dom::element number(const JsonFile &file, simdjson::dom::object timerange, const char *key,
                              const std::function<QString(const char *)> &where)
{
    const simdjson::dom::element value = file.member(timerange, key, [&] { return where(key); });
    if (!value.is_number())
        file.fail(where(key), QStringLiteral("不是数字"));
    if (value.get_double().value() < 0)
        file.fail(where(key), QStringLiteral("是负数"));
    return value;
}

} // namespace

SubtitleTiming read_timerange(const JsonFile &file, simdjson::dom::object timerange,
                              const std::function<QString(const char *key)> &where, TimeLimit limit)
{
    const qint64 cap = limitOf(limit);
    const simdjson::dom::element start = number(file, timerange, "start", where);
    const simdjson::dom::element duration = number(file, timerange, "duration", where);

    // The end is `start + duration` added first and cut to a whole number afterwards, as the
    // editor's own fractional values demand; whole numbers are added exactly.
    SubtitleTiming timing;
    if (start.is_double() || duration.is_double()) {
        const double startValue = start.get_double().value();
        timing.start = cappedMicroseconds(startValue, cap);
        timing.end = cappedMicroseconds(startValue + duration.get_double().value(), cap);
    } else {
        timing.start = cappedWhole(start, cap);
        timing.end = qMin(timing.start + cappedWhole(duration, cap), cap);
    }

    if (timing.end < cap)
        return timing;
    if (limit == TimeLimit::Day)
        throw ExtractionError(over_24_hours_message());
    file.fail(where(timing.start < cap ? "duration" : "start"),
              QStringLiteral("超过 %1 小时，无法转换").arg(kLongDraftHours));
}
