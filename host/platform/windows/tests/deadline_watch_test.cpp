/*
 * Exercises the shared deadline watch with real time, using promises to learn when an action has
 * started or run; the actions capture locals by reference, so each must be finished or forgotten
 * before its test ends.
 */
#include "services/deadline_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace varnik {
namespace {

using std::chrono::milliseconds;

// The one-hour entry is added first, so the watch must shorten its wait when the nearer deadline
// arrives.
TEST(DeadlineWatch, AnEarlierDeadlineWakesTheWatchAndAForgottenActionNeverRuns) {
    auto& watch = DeadlineWatch::shared();
    std::atomic<bool> late_ran{false};
    std::atomic<bool> forgotten_ran{false};
    const auto late = watch.watch(Clock::now() + std::chrono::hours(1), [&] { late_ran = true; });
    // Forgotten well before its deadline, which comes before the early one's.
    const auto due = Clock::now() + milliseconds(300);
    // Due 1 ms before the early action, so by the time that one has run, a forgotten action still
    // held would have been due as well.
    watch.forget(watch.watch(due - milliseconds(1), [&] { forgotten_ran = true; }));
    std::promise<Clock::time_point> early;
    watch.watch(due, [&] { early.set_value(Clock::now()); });

    auto ran_at = early.get_future();
    ASSERT_EQ(ran_at.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_GE(ran_at.get(), due);
    EXPECT_FALSE(forgotten_ran);
    watch.forget(late);
    EXPECT_FALSE(late_ran);
}

TEST(DeadlineWatch, APassedDeadlineRunsAtOnceAndForgetWaitsForTheRunningAction) {
    auto& watch = DeadlineWatch::shared();
    std::promise<void> entered;
    std::promise<void> release;
    bool finished = false;
    const auto ticket = watch.watch(Clock::now() - milliseconds(1), [&] {
        entered.set_value();
        release.get_future().wait();
        finished = true;
    });
    // Makes sure the action is running, not merely queued, before forget() is called on it.
    entered.get_future().wait();
    auto forgetting = std::async(std::launch::async, [&] { watch.forget(ticket); });
    EXPECT_EQ(forgetting.wait_for(milliseconds(50)), std::future_status::timeout);
    // The action must be released before waiting for forget(), as each would otherwise wait for
    // the other.
    release.set_value();
    forgetting.wait();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace varnik
