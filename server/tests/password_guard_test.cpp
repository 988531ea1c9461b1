/*
 * Tests how a running backend counts, limits and times password guesses, sending requests through
 * an API client and reading the failure table directly. Each test has its own backend from the
 * fixture, so failures counted in one test don't reach another. Lockout and retention windows are
 * crossed by shifting the backend's clock, not by sleeping. The timing tests use the real steady
 * clock and compare medians as ratios, so they don't depend on how fast the machine is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "store/seed.h"
#include "test_backend.h"

namespace {

using testing_support::TestBackend;

nlohmann::json credentials(const std::string& username, const std::string& password) {
    return {{"username", username},
            {"password", password},
            {"deviceId", "test-device-1"},
            {"deviceName", "调度台电脑"}};
}

// Runs the work once and times it on the steady clock, which changes to the system time or the
// backend's shifted clock don't touch.
template <class Work>
double milliseconds_of(Work&& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
        .count();
}

// Takes a copy, so the caller's samples keep their order. With an even count it picks the upper of
// the two middle values: 4 samples give index 2, the third smallest. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class PasswordGuard : public ::testing::Test {
  protected:
    std::int64_t stored(const std::string& sql) {
        // Held until the count is returned, because the server thread works on the same database.
        auto guard = backend.context().db.lock();
        return backend.context().db.count(sql);
    }
    TestBackend backend;
};

TEST_F(PasswordGuard, FailedSignInsKeepNoLongNamesAndNoOldRows) {
    auto client = backend.client();
    // 262,144 characters, far past the 64 that the refusal message names.
    const std::string huge(std::size_t{256} * 1024, 'x');
    // Refused at the request edge, before the guard counts or keeps it.
    const auto refused = client.post("/auth/login", credentials(huge, "guess"));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.message(), "用户名不能超过 64 个字");
    EXPECT_EQ(client.post("/auth/login", credentials("nobody-1", "guess")).status, 401);
    // The nobody-1 failure just before is 8 characters long. Had the huge name been kept as well,
    // the maximum would be 262,144.
    EXPECT_LE(stored("SELECT MAX(LENGTH(username)) FROM login_failures"), 64);

    // One second past the ten-minute window. The next failure must also clear out the nobody-1
    // row, so only nobody-2 is left to count.
    backend.shift_clock(601);
    EXPECT_EQ(client.post("/auth/login", credentials("nobody-2", "guess")).status, 401);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM login_failures"), 1) << "failures past their window";
}

// A stolen or unattended session must not offer a second place to guess the password. Five wrong
// answers on the path itself get 400; after that even the right password gets 429, both there and
// at /auth/login.
TEST_F(PasswordGuard, PasswordChecksBehindASessionCountTowardTheSignInLockout) {
    struct Case {
        std::string username;
        std::string path;
        nlohmann::json wrong;
        nlohmann::json right;
    };
    // Each case uses its own account, so the first lockout can't spill into the second. The
    // password change succeeds only in the last step of its case, after the sign-in that still
    // needs the demo password.
    const std::vector<Case> cases = {
        {"staff",
         "/auth/desktop-lock/reset",
         {{"loginPassword", "guess"}, {"newPin", "2468"}},
         {{"loginPassword", store::kDemoPassword}, {"newPin", "2468"}}},
        {"chenjing",
         "/auth/password",
         {{"oldPassword", "guess"}, {"newPassword", "newpass123"}},
         {{"oldPassword", store::kDemoPassword}, {"newPassword", "newpass123"}}},
    };
    auto client = backend.client();
    for (const auto& c : cases) {
        // The session must exist before the wrong guesses start, since signing in is itself
        // refused once the account is locked.
        const std::string token = backend.login(c.username);
        ASSERT_FALSE(token.empty()) << c.username;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(client.post(c.path, c.wrong, token).status, 400) << c.path;
        }
        const auto blocked = client.post(c.path, c.right, token);
        EXPECT_EQ(blocked.status, 429) << c.path;
        EXPECT_EQ(blocked.message(), "登录失败次数过多，请 10 分钟后再试");
        EXPECT_EQ(client.post("/auth/login", credentials(c.username, store::kDemoPassword)).status,
                  429)
            << c.path;
        // The shift adds up over the cases and is not undone. The token from before the block must
        // still work after it, as no new sign-in happens here.
        backend.shift_clock(601);
        EXPECT_TRUE(client.post(c.path, c.right, token).ok()) << c.path << ": the block ends";
    }
}

// Known and unknown accounts must answer a wrong password equally slowly, or
// the time tells which names exist.
TEST_F(PasswordGuard, UnknownAccountsCostAsMuchHashingAsKnownOnes) {
    auto client = backend.client();
    std::vector<double> known;
    std::vector<double> unknown;
    known.reserve(4);
    unknown.reserve(4);
    // Four failures for staff stay one under the five that lock an account; a fifth would answer
    // 429 without telling anything about hashing time. Known and unknown names alternate, so a
    // change in machine load falls on both.
    for (int i = 0; i < 4; ++i) {  // below the lockout
        const std::string guess = "guess-" + std::to_string(i);
        known.push_back(milliseconds_of([&] {
            EXPECT_EQ(client.post("/auth/login", credentials("staff", guess)).status, 401);
        }));
        unknown.push_back(milliseconds_of([&] {
            EXPECT_EQ(client.post("/auth/login", credentials("nobody-" + guess, guess)).status,
                      401);
        }));
    }
    // With a known median of 90 ms, unknown names must take more than 30 ms. An early answer that
    // skipped the hash would fall far below that, while the factor of 3 absorbs ordinary jitter.
    EXPECT_GT(median(unknown), median(known) / 3)
        << "known " << median(known) << " ms, unknown " << median(unknown) << " ms";
}

// Sign-ins hash passwords; meanwhile other requests must not wait for them.
TEST_F(PasswordGuard, HashingLeavesTheStoreFreeForOtherRequests) {
    const std::string token = backend.login("staff");
    auto client = backend.client();
    std::vector<double> alone;
    alone.reserve(6);
    // Half of the baseline is taken before the load and half after it, so warm-up or drift does
    // not colour it on one side only.
    for (int i = 0; i < 3; ++i) {
        alone.push_back(milliseconds_of([&] { backend.login("manager"); }));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> signing_in;
    signing_in.reserve(3);
    // Three clients signing in over and over, each hashing a password.
    for (int i = 0; i < 3; ++i) {
        signing_in.emplace_back([&] {
            // The flag is read between sign-ins, so a thread finishes the one it is in before it
            // ends. Each login() builds its own client, so the threads share no connection.
            while (!stop) {
                backend.login("manager");
            }
        });
    }
    // Gives the three threads time to be in the middle of signing in before the first measurement.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<double> me;
    me.reserve(15);
    for (int i = 0; i < 15; ++i) {
        me.push_back(milliseconds_of([&] { EXPECT_TRUE(client.get("/auth/me", {}, token).ok()); }));
    }
    // Must come before the joins, which would otherwise wait for ever.
    stop = true;
    for (auto& t : signing_in) {
        t.join();
    }
    for (int i = 0; i < 3; ++i) {
        alone.push_back(milliseconds_of([&] { backend.login("manager"); }));
    }
    // If a sign-in alone takes 200 ms, /auth/me must stay under 50 ms. Were the store locked
    // during hashing, each request would wait for a good part of a sign-in.
    EXPECT_LT(median(me), median(alone) / 4)
        << "sign-in alone " << median(alone) << " ms, /auth/me beside three " << median(me)
        << " ms";
}

}  // namespace
