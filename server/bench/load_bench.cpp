// Load figures for the demo backend: N keep-alive clients (50 unless told)
// hammer read and write endpoints for a fixed time each; prints requests/s,
// errors, the single-client rate as a baseline, and resident memory after a
// warm-up and after each phase. Exits non-zero when any call failed.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/test_backend.h"

namespace {

using testing_support::ApiClient;

struct Figures {
    std::int64_t done = 0;
    std::int64_t errors = 0;
};

struct Seat {
    ApiClient client;
    std::string token;
};

using Call = std::function<bool(ApiClient&, const std::string&)>;

long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

Figures run(std::vector<Seat>& seats, std::size_t clients, int seconds, const Call& call) {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> errors{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(clients);
    for (std::size_t i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            auto& seat = seats[i];
            while (!stop.load(std::memory_order_relaxed)) {
                (call(seat.client, seat.token) ? done : errors)
                    .fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : threads) {
        t.join();
    }
    return {done.load(), errors.load()};
}

std::int64_t total_errors = 0;

void print(const char* name, std::size_t clients, int seconds, const Figures& f, double baseline) {
    total_errors += f.errors;
    const double rate = static_cast<double>(f.done) / seconds;
    std::array<char, 48> ratio{};
    if (baseline > 0) {
        std::snprintf(ratio.data(), ratio.size(), " (%.2fx one client)", rate / baseline);
    }
    std::printf("%-44s clients=%-3zu %8.1f req/s%s  ok=%lld errors=%lld  rss=%ld KiB\n", name,
                clients, rate, ratio.data(), static_cast<long long>(f.done),
                static_cast<long long>(f.errors), resident_kib());
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t clients = argc > 1 ? std::stoul(argv[1]) : 50;
    const int seconds = argc > 2 ? std::stoi(argv[2]) : 5;
    testing_support::TestBackend backend;
    std::string follow_up;
    {
        auto guard = backend.context().db.lock();
        const auto order = backend.context().db.row(
            "SELECT id FROM orders WHERE owner_id = 2 AND status = 'order_following' LIMIT 1");
        follow_up = "/orders/" + std::to_string((*order)["id"].get<int>()) + "/follow-up";
    }
    std::vector<Seat> seats;
    seats.reserve(clients);
    for (std::size_t i = 0; i < clients; ++i) {
        const std::string device = "bench-device-" + std::to_string(i);
        seats.push_back({backend.client(device), backend.login("staff", device)});
    }

    const std::vector<std::pair<const char*, Call>> phases = {
        {"GET /orders?tab=following (read)",
         [](ApiClient& c, const std::string& t) {
             return c.get("/orders", {{"tab", "following"}}, t).ok();
         }},
        {"GET /me/badges (read)",
         [](ApiClient& c, const std::string& t) { return c.get("/me/badges", {}, t).ok(); }},
        {"POST /me/work-status (write)",
         [](ApiClient& c, const std::string& t) {
             return c.post("/me/work-status", {{"workStatus", "accepting"}}, t).ok();
         }},
    };
    for (const auto& [name, call] : phases) {
        run(seats, clients, 1, call);
    }
    const long warm = resident_kib();
    std::printf("after warm-up: rss=%ld KiB\n", warm);
    for (const auto& [name, call] : phases) {
        const Figures one = run(seats, 1, seconds, call);
        const Figures many = run(seats, clients, seconds, call);
        print(name, clients, seconds, many, static_cast<double>(one.done) / seconds);
    }
    std::printf("memory growth after warm-up: %+ld KiB\n", resident_kib() - warm);
    // Each follow-up is stored, so this phase grows the store by design.
    print(
        "POST /orders/{id}/follow-up (stores a row)", clients, seconds,
        run(seats, clients, seconds,
            [&follow_up](ApiClient& c, const std::string& t) {
                return c.post(follow_up, {{"content", "压测跟进"}, {"followType", "note"}}, t).ok();
            }),
        0);
    return total_errors == 0 ? 0 : 1;
}
