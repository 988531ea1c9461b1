/*
 * Checks which percent events DownloadProgress gives for a download, without any network.
 * events_for drives it in the order start, advance after each chunk, finish, and gathers every
 * value it hands back. One test compares short chunk lists with the exact events, the other feeds
 * a long run of small chunks.
 */
#include "core/update_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnik {
namespace {

std::vector<int> events_for(std::optional<std::uint64_t> length,
                            const std::vector<std::uint64_t>& chunks) {
    DownloadProgress progress(length);
    std::vector<int> events{progress.start()};
    std::uint64_t downloaded = 0;
    for (const auto chunk : chunks) {
        // advance takes the running total, not the chunk size, so the sum has to be kept here.
        downloaded += chunk;
        if (const auto percent = progress.advance(downloaded)) {
            events.push_back(*percent);
        }
    }
    if (const auto last = progress.finish()) {
        events.push_back(*last);
    }
    return events;
}

TEST(DownloadProgress, SendsOnlyWholePercentChangesBetweenZeroAndHundred) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> length;
        std::vector<std::uint64_t> chunks;
        std::vector<int> events;
    };
    // With length 1000 the chunks 15, 1, 1, 983 give totals 15, 16, 17, 1000, which is 1, 1, 1,
    // 100 percent; the repeats yield nothing, and finish adds no second 100.
    const Case cases[] = {
        {"no length", std::nullopt, {500, 500, 500}, {0, 100}},
        {"zero length", 0, {500}, {0, 100}},
        {"tiny first chunks stay at 0", 1000, {1, 2, 5, 992}, {0, 100}},
        {"quarters", 400, {100, 100, 100, 100}, {0, 25, 50, 75, 100}},
        {"integer division rounds down", 3, {1, 1, 1}, {0, 33, 66, 100}},
        {"repeats are dropped", 1000, {15, 1, 1, 983}, {0, 1, 100}},
        {"more than stated caps at 100", 100, {60, 60}, {0, 60, 100}},
        {"short body still closes at 100", 1000, {500}, {0, 50, 100}},
        {"empty body", 1000, {}, {0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(events_for(c.length, c.chunks), c.events);
    }
}

TEST(DownloadProgress, NeverSendsMoreThanOneEventPerStep) {
    // 209715200 / 16384 is exactly 12800 chunks, so 128 chunks make one percent and no percent is
    // skipped.
    std::vector<std::uint64_t> chunks(209715200 / 16384, 16384);
    const auto events = events_for(209715200, chunks);
    ASSERT_EQ(events.size(), 101U);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)], i);
    }
}

}  // namespace
}  // namespace varnik
