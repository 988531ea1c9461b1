#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "slow_sender.h"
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

// Limits short enough for a test; the defaults are ten times longer.
constexpr http::GuardLimits kQuickLimits{std::chrono::milliseconds(2000),
                                         std::chrono::milliseconds(1000),
                                         std::chrono::milliseconds(300), 4};

// Seconds until the server closes a connection that sends a header byte every
// 200 ms; 10 when it never does.
double seconds_until_cut(testing_support::SlowSender& sender) {
    const auto started = std::chrono::steady_clock::now();
    const auto give_up = started + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up && sender.send_next_byte()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A request that trickles in holds its worker only until its deadline, even
// though a byte arrives well within every read timeout.
TEST(Connections, ARequestThatTricklesInIsCutAtItsDeadline) {
    TestBackend backend(true, kQuickLimits);
    testing_support::SlowSender sender("127.0.0.1", backend.port());
    ASSERT_TRUE(sender.connect());
    const double held = seconds_until_cut(sender);
    EXPECT_LT(held, 4.0) << "still open after " << held << " s";
    EXPECT_GE(held, 1.5);
    EXPECT_EQ(backend.client().get("/auth/me").status, 401);
}

// Forty connections trickling in from one address keep at most a few workers;
// a client from another address is answered at once, while they go on.
TEST(Connections, TricklingConnectionsOfOnePeerCannotShutOutAnother) {
    TestBackend backend(true, kQuickLimits);
    std::atomic<bool> stop{false};
    std::vector<std::thread> tricklers;
    tricklers.reserve(40);
    for (int i = 0; i < 40; ++i) {
        tricklers.emplace_back([&] {
            while (!stop) {
                testing_support::SlowSender sender("127.0.0.2", backend.port());
                if (sender.connect()) {
                    while (!stop && sender.send_next_byte()) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    }
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<double> waits;
    for (int i = 0; i < 3; ++i) {
        auto newcomer = backend.client();
        newcomer.http().set_connection_timeout(15, 0);
        newcomer.http().set_read_timeout(15, 0);
        const auto started = std::chrono::steady_clock::now();
        const auto answer = newcomer.get("/auth/me");
        waits.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        EXPECT_EQ(answer.status, 401);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    stop = true;
    for (auto& t : tricklers) {
        t.join();
    }
    for (const double wait : waits) {
        EXPECT_LT(wait, 5.0) << "a newcomer waited " << wait << " s";
    }
}

// A client's kept-alive connections waiting idle between its calls are not
// slow: however many it has, its next new connection is served.
TEST(Connections, IdleKeptAliveConnectionsDoNotCountAsSlow) {
    TestBackend backend(true, kQuickLimits);
    std::vector<testing_support::ApiClient> idle;
    idle.reserve(12);
    for (int i = 0; i < 12; ++i) {
        idle.push_back(backend.client());
        ASSERT_EQ(idle.back().get("/auth/me").status, 401);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(backend.client().get("/auth/me").status, 401);
    for (auto& client : idle) {
        EXPECT_EQ(client.get("/auth/me").status, 401);
    }
}

}  // namespace
