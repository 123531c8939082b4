#pragma once

#include <cstddef>
#include <functional>

// Work over a hundred thousand subtitles shared out over the machine's cores: `count` items in
// consecutive parts of about equal size, one part per core and none smaller than `minPerPart`.

// Subtitles (cues, their looks) a part below which a thread costs more than it saves.
constexpr size_t kMinSubtitlesPerPart = 2048;

// How many parts `count` items make: at least 1, at most one per core and 16.
size_t part_count(size_t count, size_t minPerPart = kMinSubtitlesPerPart);

// Runs `work(part, first, end)` for each of `parts` parts of 0…count, the first on the calling
// thread and each other on a thread of its own (or here when no thread can be had), and returns
// once all have ended. The first part's failure, else the next one's, is thrown again here.
void run_in_parts(size_t parts, size_t count, const std::function<void(size_t part, size_t first, size_t end)> &work);
