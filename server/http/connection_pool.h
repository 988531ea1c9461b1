#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace http {

// The worker threads of the HTTPS server: each serves one accepted connection
// until it closes. It counts the connections still waiting for a worker, so
// that a kept-alive connection can give its worker up while others wait.
class ConnectionPool : public httplib::TaskQueue {
  public:
    // `after_each` runs on the worker once each connection's job is over.
    ConnectionPool(std::size_t threads, std::function<void()> after_each);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;
    std::size_t waiting() const { return waiting_.load(); }

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<std::size_t> waiting_{0};
    std::function<void()> after_each_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace http
