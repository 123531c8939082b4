/*
 * Splits 0…count into consecutive chunks and runs the work on each chunk, with every part after
 * the first on a helper thread, then rethrows the lowest-numbered part's failure once every part
 * has ended.
 */
#include "parallelparts.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

size_t part_count(size_t count, size_t minPerPart)
{
    // hardware_concurrency() may report 0, and the clamp still gives 1. With 8 cores, 5000 items
    // and 2048 per part, min(8, 5000 / 2048) = 2 parts.
    return std::clamp<size_t>(
        std::min<size_t>(std::thread::hardware_concurrency(), count / std::max<size_t>(minPerPart, 1)), 1, 16);
}

void run_in_parts(size_t parts, size_t count, const std::function<void(size_t part, size_t first, size_t end)> &work)
{
    parts = std::max<size_t>(parts, 1);
    // Rounded up: 10 items in 3 parts give chunks of 4, so [0,4), [4,8), [8,10); the min() calls
    // below keep trailing parts inside count.
    const size_t chunk = (count + parts - 1) / parts;
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](size_t part) {
        try {
            work(part, std::min(count, part * chunk), std::min(count, (part + 1) * chunk));
        } catch (...) {
            failures[part] = std::current_exception(); // out of memory, most likely
        }
    };
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back(run, part);
        } catch (const std::system_error &) {
            run(part); // no thread to be had: do that share here
        }
    }
    run(0);
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
