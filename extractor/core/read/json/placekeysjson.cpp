/*
 * Turns a segment's X and Y position keyframes into a list of timed places. readKeys collects and
 * sorts each coordinate's keys, valueAt interpolates one coordinate at a given time, and
 * place_keys samples both coordinates at the union of their key times and maps them through the
 * frame. Where either coordinate jumps, two places are emitted at that time: the value up to it
 * and the value from it on.
 */
#include "placekeysjson.h"

#include <algorithm>
#include <cmath>

namespace {

// The cap holds for all keys of one coordinate together, even when several properties of that type
// fill the same vector.
constexpr size_t kMostKeys = 1000;

struct Key
{
    double time = 0;
    double value = 0;
};

// The keyframes of one coordinate, in time order (keyframes at one time in the draft's order).
void readKeys(simdjson::dom::element property, std::vector<Key> &keys)
{
    simdjson::dom::array list;
    if (property["keyframe_list"].get(list) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::element keyframe : list) {
        Key key;
        // A keyframe without a numeric time_offset and first value, or with a non-finite one, is
        // skipped instead of failing the segment.
        if (keys.size() >= kMostKeys || keyframe["time_offset"].get_double().get(key.time) != simdjson::SUCCESS
            || keyframe["values"].at(0).get_double().get(key.value) != simdjson::SUCCESS || !std::isfinite(key.time)
            || !std::isfinite(key.value))
            continue;
        key.time = std::clamp(key.time, -1e13, 1e13); // a hundred days either way
        key.value = std::clamp(key.value, -10.0, 10.0);
        keys.push_back(key);
    }
    // The stable sort keeps keyframes at one time in draft order, which valueAt relies on: the
    // first of them is the value up to that time, the last the value from it on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.time < b.time; });
}

// The coordinate at `time` as `keys` give it: up to `time` (`after` false) or from it on (true);
// they differ only at a jump, two keyframes at one time.
double valueAt(const std::vector<Key> &keys, double time, bool after, double fallback)
{
    if (keys.empty())
        return fallback;
    if (after) {
        const auto past
            = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key &key) { return t < key.time; });
        // Example: keys (0, 0.1), (10, 0.5), (10, 0.9) at time 10 give 0.9 here, while the lookup
        // below gives 0.5.
        if (past != keys.begin() && (past - 1)->time == time)
            return (past - 1)->value;
    }
    const auto next
        = std::lower_bound(keys.begin(), keys.end(), time, [](const Key &key, double t) { return key.time < t; });
    if (next == keys.end())
        return keys.back().value;
    // Before the first key its value holds, as it does after the last.
    if (next == keys.begin() || next->time == time)
        return next->value;
    const Key &before = *(next - 1);
    // Example: keys (0, 0) and (100, 1) at time 25 give 0 + (1 − 0) × 25 / 100 = 0.25.
    return before.value + (next->value - before.value) * (time - before.time) / (next->time - before.time);
}

} // namespace

std::vector<PlaceKey> place_keys(simdjson::dom::element segment, double x, double y, const LookFrame &frame)
{
    std::vector<PlaceKey> places;
    simdjson::dom::array properties;
    if (segment["common_keyframes"].get(properties) != simdjson::SUCCESS || properties.size() == 0)
        return places;
    std::vector<Key> xs;
    std::vector<Key> ys;
    for (const simdjson::dom::element property : properties) {
        std::string_view type;
        if (property["property_type"].get(type) != simdjson::SUCCESS)
            continue;
        if (type == "KFTypePositionX")
            readKeys(property, xs);
        else if (type == "KFTypePositionY")
            readKeys(property, ys);
    }
    // No usable position keys: the list stays empty and the caller keeps the static place.
    if (xs.empty() && ys.empty())
        return places;

    std::vector<double> times;
    for (const Key &key : xs)
        times.push_back(key.time);
    for (const Key &key : ys)
        times.push_back(key.time);
    std::sort(times.begin(), times.end());
    // Each time appears once, so a time keyed on both X and Y yields one place, or two at a jump.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const auto placed = [&](double time, double keyX, double keyY) {
        // A clip played a billion times slower would overflow any time: no key is that far away.
        return PlaceKey {qint64(std::llround(std::clamp(time * frame.timeScale, -1e15, 1e15))) - frame.cut,
                         std::clamp(frame.x + frame.scaleX * keyX, -10.0, 10.0),
                         std::clamp(frame.y + frame.scaleY * keyY, -10.0, 10.0)};
    };
    for (const double time : times) {
        // A coordinate without keys falls back to the segment's static x or y.
        const double beforeX = valueAt(xs, time, false, x);
        const double beforeY = valueAt(ys, time, false, y);
        const double afterX = valueAt(xs, time, true, x);
        const double afterY = valueAt(ys, time, true, y);
        places.push_back(placed(time, beforeX, beforeY));
        // Exact comparison is enough: without a jump both lookups take the same key or the same
        // interpolation.
        if (afterX != beforeX || afterY != beforeY)
            places.push_back(placed(time, afterX, afterY));
    }
    return places;
}
