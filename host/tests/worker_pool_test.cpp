/*
 * Checks that a pool runs its jobs at the same time, by having each job spin until all three have
 * started. A pool with fewer workers would leave the early jobs spinning, so the test would hang
 * rather than fail an expectation.
 */
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace varnik {
namespace {

TEST(WorkerPool, RunsSeveralJobsAtOnce) {
    constexpr int kJobs = 3;
    std::atomic<int> started{0};
    std::promise<void> all_started;
    std::vector<std::future<void>> done;
    {
        WorkerPool pool(kJobs);
        for (int i = 0; i < kJobs; ++i) {
            auto finished = std::make_shared<std::promise<void>>();
            done.push_back(finished->get_future());
            // Each job waits until every job has started: only concurrent
            // workers can get past this.
            pool.submit([&, finished] {
                // The atomic increment returns 3 to exactly one job, so the promise is set once; a
                // second set_value would throw.
                if (++started == kJobs) {
                    all_started.set_value();
                }
                while (started.load() < kJobs) {
                    std::this_thread::yield();
                }
                finished->set_value();
            });
        }
        all_started.get_future().wait();
    }
    for (auto& future : done) {
        future.wait();
    }
    EXPECT_EQ(started.load(), kJobs);
}

}  // namespace
}  // namespace varnik
