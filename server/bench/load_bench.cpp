// Load figures for the demo backend: N keep-alive clients hammer one read and
// one write endpoint for a fixed time each; prints requests/s and errors.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../tests/test_backend.h"

namespace {

struct Figures {
    std::int64_t done = 0;
    std::int64_t errors = 0;
};

template <class Call>
Figures run(testing_support::TestBackend& backend, int clients, int seconds, Call call) {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> errors{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            auto client = backend.client("bench-device-" + std::to_string(i));
            const std::string token = backend.login("staff", "bench-device-" + std::to_string(i));
            while (!stop.load(std::memory_order_relaxed)) {
                (call(client, token) ? done : errors).fetch_add(1, std::memory_order_relaxed);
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

void print(const char* name, int clients, int seconds, const Figures& f) {
    std::printf("%-42s clients=%-3d %8.1f req/s  ok=%lld errors=%lld\n", name, clients,
                static_cast<double>(f.done) / seconds, static_cast<long long>(f.done),
                static_cast<long long>(f.errors));
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = argc > 1 ? std::stoi(argv[1]) : 8;
    const int seconds = argc > 2 ? std::stoi(argv[2]) : 3;
    testing_support::TestBackend backend;
    const auto order = backend.context().db.row(
        "SELECT id FROM orders WHERE owner_id = 2 AND status = 'order_following' LIMIT 1");
    const std::string follow_up =
        "/orders/" + std::to_string((*order)["id"].get<int>()) + "/follow-up";

    print("GET /orders?tab=following (read)", clients, seconds,
          run(backend, clients, seconds, [](testing_support::ApiClient& c, const std::string& t) {
              return c.get("/orders", {{"tab", "following"}}, t).ok();
          }));
    print("GET /me/badges (read)", clients, seconds,
          run(backend, clients, seconds, [](testing_support::ApiClient& c, const std::string& t) {
              return c.get("/me/badges", {}, t).ok();
          }));
    print(
        "POST /orders/{id}/follow-up (write)", clients, seconds,
        run(backend, clients, seconds,
            [&follow_up](testing_support::ApiClient& c, const std::string& t) {
                return c.post(follow_up, {{"content", "压测跟进"}, {"followType", "note"}}, t).ok();
            }));
    return 0;
}
