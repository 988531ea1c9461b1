/*
 * Runs actions at their deadlines from one background thread. watch() files an action in a map
 * ordered by deadline, run() sleeps until the first entry is due, and forget() takes an entry out.
 */
#include "services/deadline_watch.h"

#include <thread>

namespace varnik {

DeadlineWatch& DeadlineWatch::shared() {
    // Never destroyed: requests may still be watched while the process ends.
    static DeadlineWatch* const watch = [] {
        auto* created = new DeadlineWatch;
        std::thread([created] { created->run(); }).detach();
        return created;
    }();
    return *watch;
}

DeadlineWatch::Ticket DeadlineWatch::watch(Clock::time_point deadline,
                                           std::function<void()> expire) {
    std::lock_guard lock(mutex_);
    // The running number keeps tickets with equal deadlines apart.
    const Ticket ticket{deadline, ++issued_};
    const bool earliest = pending_.empty() || ticket < pending_.begin()->first;
    pending_.emplace(ticket, std::move(expire));
    // The thread already sleeps until an earlier deadline otherwise, so only a new first entry has
    // to wake it.
    if (earliest) {
        changed_.notify_one();
    }
    return ticket;
}

void DeadlineWatch::forget(const Ticket& ticket) {
    std::lock_guard lock(mutex_);
    // A ticket that has already expired is no longer there, and erasing it does nothing.
    pending_.erase(ticket);
}

void DeadlineWatch::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pending_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto next = pending_.begin();
        if (Clock::now() < next->first.first) {
            changed_.wait_until(lock, next->first.first);
            continue;
        }
        // Run under the lock, so that forget() waits for an action under way.
        const auto expire = std::move(next->second);
        pending_.erase(next);
        // The mutex is held here, so an action must not call watch() or forget(): it would lock
        // against itself.
        expire();
    }
}

}  // namespace varnik
