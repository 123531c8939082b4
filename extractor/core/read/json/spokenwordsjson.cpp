#include "spokenwordsjson.h"

#include "jsondocument.h"

#include <cmath>
#include <optional>
#include <utility>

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

// One word, unless it is damaged.
void appendWord(simdjson::simdjson_result<simdjson::dom::element> text,
                simdjson::simdjson_result<simdjson::dom::element> start,
                simdjson::simdjson_result<simdjson::dom::element> end, std::vector<SpokenWord> &words)
{
    std::string_view spelled;
    simdjson::dom::element from;
    simdjson::dom::element to;
    if (text.get(spelled) != simdjson::SUCCESS || start.get(from) != simdjson::SUCCESS
        || end.get(to) != simdjson::SUCCESS) {
        return;
    }
    const std::optional<qint64> first = microseconds(from);
    const std::optional<qint64> last = microseconds(to);
    if (first && last && *first <= *last)
        words.push_back({utf8ToQString(spelled), {*first, *last}});
}

} // namespace

void append_spoken_words(simdjson::dom::element material, std::vector<SpokenWord> &words)
{
    simdjson::dom::element list;
    if (material["words"].get(list) != simdjson::SUCCESS)
        return;
    // CapCut 2 keeps one object per word instead of three parallel arrays.
    simdjson::dom::array objects;
    if (list.get(objects) == simdjson::SUCCESS) {
        if (objects.size() > kMostWords)
            return;
        for (const simdjson::dom::element word : objects)
            appendWord(word["text"], word["start_time"], word["end_time"], words);
        return;
    }
    simdjson::dom::array texts;
    simdjson::dom::array starts;
    simdjson::dom::array ends;
    if (list["text"].get(texts) != simdjson::SUCCESS || list["start_time"].get(starts) != simdjson::SUCCESS
        || list["end_time"].get(ends) != simdjson::SUCCESS || texts.size() > kMostWords) {
        return;
    }
    auto start = starts.begin();
    auto end = ends.begin();
    for (simdjson::dom::element text : texts) {
        if (start == starts.end() || end == ends.end())
            break;
        appendWord(std::move(text), *start, *end, words);
        ++start;
        ++end;
    }
}
