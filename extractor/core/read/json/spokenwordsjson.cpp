#include "spokenwordsjson.h"

#include "jsondocument.h"

#include <cmath>
#include <optional>

namespace {

// Past this a list is no caption's speech but a damaged or hostile draft.
constexpr size_t kMostWords = 100'000;
// About 30 years in milliseconds: far past any recording, and small enough that microseconds
// and their products with a cue's length stay far from overflowing.
constexpr double kLatestMs = 1e12;

// A time in milliseconds as microseconds; none for what is no number or out of range.
std::optional<qint64> microseconds(simdjson::dom::element value)
{
    double ms = 0;
    int64_t whole = 0;
    if (value.get(whole) == simdjson::SUCCESS)
        ms = double(whole);
    else if (value.get(ms) != simdjson::SUCCESS)
        return std::nullopt;
    if (!(ms >= 0 && ms <= kLatestMs))
        return std::nullopt;
    return qint64(std::llround(ms * 1000));
}

} // namespace

void append_spoken_words(simdjson::dom::element material, std::vector<CueWord> &words)
{
    simdjson::dom::array texts;
    simdjson::dom::array starts;
    simdjson::dom::array ends;
    simdjson::dom::element list;
    if (material["words"].get(list) != simdjson::SUCCESS || list["text"].get(texts) != simdjson::SUCCESS
        || list["start_time"].get(starts) != simdjson::SUCCESS || list["end_time"].get(ends) != simdjson::SUCCESS) {
        return;
    }
    if (texts.size() > kMostWords)
        return;
    auto start = starts.begin();
    auto end = ends.begin();
    for (const simdjson::dom::element text : texts) {
        if (start == starts.end() || end == ends.end())
            break;
        std::string_view spelled;
        const std::optional<qint64> from = microseconds(*start);
        const std::optional<qint64> to = microseconds(*end);
        ++start;
        ++end;
        if (text.get(spelled) != simdjson::SUCCESS || !from || !to || *to < *from)
            continue;
        words.push_back({utf8ToQString(spelled), {*from, *to}});
    }
}
