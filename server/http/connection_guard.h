#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace http {

struct GuardLimits {
    // A request must arrive whole within this time of its connection's start
    // or of the previous answer on it, the wait of a kept-alive connection
    // included.
    std::chrono::milliseconds request_deadline{10000};
    // How long a kept-alive connection may wait idle for its next request.
    std::chrono::milliseconds kept_alive_idle{2000};
    // A connection waiting longer than this for its request counts as slow,
    // past its idle wait when it has been answered before.
    std::chrono::milliseconds slow_after{1000};
    // Slow connections one peer address may hold at once: the longest
    // waiting beyond that are cut, and while it holds that many with one of
    // them slow, a new connection of that peer is cut as it starts. A peer
    // that trickles cannot take every worker.
    std::size_t slow_per_peer = 8;
};

// Bounds what one connection can hold on to. Each worker thread reports its
// connection's steps; a watchdog cuts (shuts down) the connections past the
// limits, which ends the worker's blocked read at once.
class ConnectionGuard {
  public:
    explicit ConnectionGuard(GuardLimits limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // On the worker thread: its connection on `fd` has started, its request
    // has been read whole, its answer has gone out, it has ended.
    void begin(int fd);
    void reading_done();
    void answered();
    void end();

    std::size_t cut_count() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Slot {
        std::thread::id worker;
        int fd = -1;  // our own duplicate, so a reused number is never cut
        std::string peer;
        bool reading = true;
        bool answered_before = false;
        Clock::time_point since;
        bool cut = false;
    };

    Slot* slot_of_this_thread();
    bool is_slow(const Slot& slot, Clock::time_point now) const;
    void cut(Slot& slot);
    void watch();

    GuardLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Slot> slots_;
    std::size_t cuts_ = 0;
    bool stopping_ = false;
    std::thread watchdog_;
};

}  // namespace http
