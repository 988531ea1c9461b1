#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "core/backend_client.h"

namespace varnik {

// Runs an action once its deadline has passed, on a thread of its own. The
// requests use it to close their handle at the whole-call deadline, since
// not every WinHTTP applies its receive time limit to a silent server.
class DeadlineWatch {
  public:
    using Ticket = std::pair<Clock::time_point, std::uint64_t>;

    // The one watch of the process; its thread lives as long as the process.
    static DeadlineWatch& shared();

    Ticket watch(Clock::time_point deadline, std::function<void()> expire);
    // Once this returns, the ticket's action neither runs nor is running.
    void forget(const Ticket& ticket);

  private:
    DeadlineWatch() = default;
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Ticket, std::function<void()>> pending_;
    std::uint64_t issued_ = 0;
};

}  // namespace varnik
