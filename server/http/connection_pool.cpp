/*
 * Runs queued connection jobs on a fixed set of threads, oldest job first. The mutex covers the
 * queue and the stop flag, while waiting_ mirrors the queue length so that it can be read without
 * the lock. After a stop the workers leave only once the queue is empty.
 */
#include "connection_pool.h"

namespace http {

ConnectionPool::ConnectionPool(std::size_t threads, std::function<void()> after_each)
    : after_each_(std::move(after_each)) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        waiting_ = jobs_.size();
    }
    ready_.notify_one();
}

void ConnectionPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    // The destructor calls shutdown() too; joinable() makes a second pass harmless.
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void ConnectionPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Connections accepted before the stop are still closed by their job.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            waiting_ = jobs_.size();
        }
        // Runs without the mutex, so other workers can take jobs meanwhile; after_each_ follows on
        // the same thread.
        job();
        after_each_();
    }
}

}  // namespace http
