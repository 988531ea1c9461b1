#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

// More keep-alive clients than worker threads, each sending a request now and
// then: a client arriving later must still get its answer.
TEST(Connections, ANewClientIsServedWhileOthersKeepTheirConnectionsBusy) {
    TestBackend backend;
    std::atomic<bool> stop{false};
    std::vector<std::thread> holders;
    holders.reserve(40);
    for (int i = 0; i < 40; ++i) {
        holders.emplace_back([&] {
            auto client = backend.client();
            while (!stop) {
                client.get("/auth/me");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto newcomer = backend.client();
    newcomer.http().set_connection_timeout(15, 0);
    newcomer.http().set_read_timeout(15, 0);
    const auto answer = newcomer.get("/auth/me");
    stop = true;
    for (auto& t : holders) {
        t.join();
    }
    EXPECT_EQ(answer.status, 401) << "no answer within 15 s";
}

}  // namespace
