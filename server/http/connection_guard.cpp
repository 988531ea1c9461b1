/*
 * Tracks which worker thread serves which connection and shuts down those that wait too long.
 * begin() adds a slot for the calling thread, reading_done() and answered() switch it between busy
 * and waiting, and end() removes it, so all four must run on the worker itself. The watchdog
 * thread looks through the slots every 100 ms, and one mutex guards the state they share. A cut
 * slot stays listed until its worker calls end().
 */
#include "connection_guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

namespace http {
namespace {

constexpr auto kWatchInterval = std::chrono::milliseconds(100);

std::string peer_address(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return "";
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw =
        address.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&address)->sin_addr);
    return ::inet_ntop(address.ss_family, raw, text, sizeof(text)) != nullptr ? text : "";
}

}  // namespace

ConnectionGuard::ConnectionGuard(GuardLimits limits)
    : limits_(limits), watchdog_([this] { watch(); }) {}

ConnectionGuard::~ConnectionGuard() {
    {
        // The flag changes under the mutex so that watch() cannot miss it between its check and
        // its wait. The join must come before the descriptors are closed, since the watchdog may
        // still cut them.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    for (const auto& slot : slots_) {
        ::close(slot.fd);
    }
}

// Call with mutex_ held. begin() keeps at most one slot for a thread, so the first match is the
// only one.
ConnectionGuard::Slot* ConnectionGuard::slot_of_this_thread() {
    const auto worker = std::this_thread::get_id();
    const auto found = std::find_if(slots_.begin(), slots_.end(),
                                    [&](const Slot& slot) { return slot.worker == worker; });
    return found != slots_.end() ? &*found : nullptr;
}

void ConnectionGuard::begin(int fd) {
    // The duplicate refers to the same socket, so shutting it down also ends reads on the server's
    // own descriptor.
    const int own = ::dup(fd);
    if (own < 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    // A handshake again on the same connection changes nothing.
    if (slot_of_this_thread() != nullptr) {
        ::close(own);
        return;
    }
    const auto now = Clock::now();
    std::string peer = peer_address(own);
    std::size_t waiting = 0;
    bool any_slow = false;
    for (const auto& slot : slots_) {
        if (slot.peer == peer && slot.reading && !slot.cut) {
            ++waiting;
            any_slow = any_slow || is_slow(slot, now);
        }
    }
    slots_.push_back({std::this_thread::get_id(), own, std::move(peer), true, false, now});
    // A peer already at its limit of slow connections gets no new one.
    if (any_slow && waiting >= limits_.slow_per_peer) {
        // With the default limit of 8, a peer with eight waiting connections, one of them slow,
        // has its ninth cut here; if none of the eight is slow, the ninth may stay.
        cut(slots_.back());
    }
}

void ConnectionGuard::reading_done() {
    std::lock_guard lock(mutex_);
    if (Slot* slot = slot_of_this_thread()) {
        // watch() passes over slots that are not reading, so a handler's running time is not held
        // against the connection.
        slot->reading = false;
    }
}

void ConnectionGuard::answered() {
    std::lock_guard lock(mutex_);
    if (Slot* slot = slot_of_this_thread()) {
        slot->reading = true;
        slot->answered_before = true;
        slot->since = Clock::now();
    }
}

// Does nothing on a thread that has no slot, so it may follow a job whose handshake never began.
void ConnectionGuard::end() {
    std::lock_guard lock(mutex_);
    if (Slot* slot = slot_of_this_thread()) {
        ::close(slot->fd);
        slots_.remove_if([&](const Slot& other) { return &other == slot; });
    }
}

std::size_t ConnectionGuard::cut_count() const {
    std::lock_guard lock(mutex_);
    return cuts_;
}

bool ConnectionGuard::is_slow(const Slot& slot, Clock::time_point now) const {
    // With the defaults a new connection turns slow after 1 s, and one answered before after 3 s.
    const auto allowed =
        limits_.slow_after + (slot.answered_before ? limits_.kept_alive_idle : Clock::duration{});
    return now - slot.since > allowed;
}

void ConnectionGuard::cut(Slot& slot) {
    ::shutdown(slot.fd, SHUT_RDWR);
    slot.cut = true;
    ++cuts_;
}

void ConnectionGuard::watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        const auto now = Clock::now();
        std::map<std::string, std::vector<Slot*>> slow_by_peer;
        for (auto& slot : slots_) {
            if (slot.cut || !slot.reading) {
                continue;
            }
            // Past the deadline a connection is cut whatever else its peer holds, and it is left
            // out of that peer's slow ones.
            if (now - slot.since > limits_.request_deadline) {
                cut(slot);
            } else if (is_slow(slot, now)) {
                slow_by_peer[slot.peer].push_back(&slot);
            }
        }
        for (auto& [peer, slow] : slow_by_peer) {
            if (slow.size() <= limits_.slow_per_peer) {
                continue;
            }
            // Oldest first: of ten slow connections with a limit of 8, the two waiting longest are
            // cut.
            std::sort(slow.begin(), slow.end(),
                      [](const Slot* a, const Slot* b) { return a->since < b->since; });
            for (std::size_t i = 0; i < slow.size() - limits_.slow_per_peer; ++i) {
                cut(*slow[i]);
            }
        }
    }
}

}  // namespace http
