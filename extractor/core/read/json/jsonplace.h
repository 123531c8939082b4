#pragma once

#include <QString>

#include <array>
#include <cstddef>

// Where a value lies in a JSON file, spelled out only when a message needs it:
// `tracks[1].segments[3].target_timerange`. A small value that holds no text, so that walking a
// hundred thousand segments builds no string until something is wrong.
class JsonPlace
{
public:
    JsonPlace() = default; // the top-level value
    // A place inside the value at `outer`, such as a compound clip's draft inside the draft; its
    // steps are told after those of `outer`, which must outlive this place and its copies.
    static JsonPlace inside(const JsonPlace &outer);

    JsonPlace member(const char *name) const { return with({name, 0}); }
    JsonPlace element(size_t index) const { return with({nullptr, index}); }
    // The same place, told with the number of the subtitle it belongs to: "（第 3 条字幕）".
    JsonPlace ofSubtitle(size_t number) const;

    // The member's name for the last step made with member().
    const char *name() const { return m_count > 0 ? m_steps[m_count - 1].name : nullptr; }
    QString text() const;

private:
    struct Step
    {
        const char *name; // null for an element of an array
        size_t index;
    };
    // Deeper than any member the readers look at within one draft:
    // tracks[1].segments[0].target_timerange.start; a draft inside another starts anew.
    static constexpr size_t kMaxSteps = 8;

    JsonPlace with(Step step) const;

    std::array<Step, kMaxSteps> m_steps{};
    size_t m_count = 0;
    size_t m_subtitle = 0; // 0: not told
    const JsonPlace *m_outer = nullptr;
};
