/*
 * Checks the PIN that locks the desktop client: setting it once, verifying, changing it with the
 * old PIN and resetting it with the login password. Every test starts on its own backend, where
 * the staff account has no PIN yet, so most tests set one first. The attempt limit is kept on the
 * server and carries over from one request to the next within a test.
 */
#include <gtest/gtest.h>

#include "store/seed.h"
#include "test_backend.h"

namespace {

using testing_support::TestBackend;

class DesktopLock : public ::testing::Test {
  protected:
    void SetUp() override { token = backend.login("staff"); }
    testing_support::ApiAnswer post(const std::string& path, const nlohmann::json& body) {
        return client.post(path, body, token);
    }
    TestBackend backend;
    testing_support::ApiClient client = backend.client();
    std::string token;
};

TEST_F(DesktopLock, StaffStartsWithoutAPinAndSetsItOnce) {
    EXPECT_EQ(client.get("/auth/desktop-lock", {}, token).body["desktopLockSet"], false);
    // Covers both sides of the 4 to 8 digit rule: three digits, nine digits, a letter among
    // digits, and nothing at all.
    for (const char* pin : {"123", "123456789", "12a4", ""}) {
        const auto refused = post("/auth/desktop-lock", {{"pin", pin}});
        EXPECT_EQ(refused.status, 400) << pin;
        EXPECT_EQ(refused.message(), "锁屏密码需要 4–8 位数字");
    }
    // The blanks around the PIN are dropped before it is stored, as the verify call below succeeds
    // without them.
    ASSERT_TRUE(post("/auth/desktop-lock", {{"pin", " 2580 "}}).ok());
    EXPECT_EQ(client.get("/auth/desktop-lock", {}, token).body["desktopLockSet"], true);
    EXPECT_EQ(post("/auth/desktop-lock", {{"pin", "1111"}}).status, 400) << "set only once";
    EXPECT_TRUE(post("/auth/desktop-lock/verify", {{"pin", "2580"}}).ok());
}

TEST_F(DesktopLock, WrongPinAnswersTheFixedMessageThenLimitsAttempts) {
    ASSERT_TRUE(post("/auth/desktop-lock", {{"pin", "2580"}}).ok());
    // Five wrong tries use up the allowance. The sixth request carries the right PIN and still
    // gets 429, so the limit is checked before the PIN can help.
    for (int i = 0; i < 5; ++i) {
        const auto wrong = post("/auth/desktop-lock/verify", {{"pin", "0000"}});
        EXPECT_EQ(wrong.status, 400);
        EXPECT_EQ(wrong.message(), "锁屏密码不对");
    }
    EXPECT_EQ(post("/auth/desktop-lock/verify", {{"pin", "2580"}}).status, 429)
        << "locked out until reset with the login password";
    // The reset does two things at once: it replaces the PIN and lifts the block, so the next
    // verify is answered normally.
    ASSERT_TRUE(post("/auth/desktop-lock/reset",
                     {{"loginPassword", store::kDemoPassword}, {"newPin", "4321"}})
                    .ok());
    EXPECT_TRUE(post("/auth/desktop-lock/verify", {{"pin", "4321"}}).ok());
}

TEST_F(DesktopLock, ChangeNeedsTheOldPinAndResetTheLoginPassword) {
    ASSERT_TRUE(post("/auth/desktop-lock", {{"pin", "2580"}}).ok());
    // First a wrong old PIN with a valid new one, then the right old PIN with one that is too
    // short, so each message belongs to one check.
    EXPECT_EQ(post("/auth/desktop-lock/change", {{"oldPin", "9999"}, {"newPin", "1234"}}).message(),
              "原锁屏密码不对");
    EXPECT_EQ(post("/auth/desktop-lock/change", {{"oldPin", "2580"}, {"newPin", "12"}}).message(),
              "锁屏密码需要 4–8 位数字");
    ASSERT_TRUE(post("/auth/desktop-lock/change", {{"oldPin", "2580"}, {"newPin", "13579"}}).ok());
    EXPECT_TRUE(post("/auth/desktop-lock/verify", {{"pin", "13579"}}).ok());

    const auto wrong =
        post("/auth/desktop-lock/reset", {{"loginPassword", "nope"}, {"newPin", "2468"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.message(), "登录密码不对");
    // PINs are trimmed but the login password is not: one added blank makes it a different
    // password.
    EXPECT_EQ(post("/auth/desktop-lock/reset",
                   {{"loginPassword", store::kDemoPassword + std::string(" ")}, {"newPin", "2468"}})
                  .status,
              400)
        << "the login password is not trimmed";
    ASSERT_TRUE(post("/auth/desktop-lock/reset",
                     {{"loginPassword", store::kDemoPassword}, {"newPin", "2468"}})
                    .ok());
    // After the reset the previous PIN must fail, which shows that it was replaced and not kept
    // beside the new one.
    EXPECT_EQ(post("/auth/desktop-lock/verify", {{"pin", "13579"}}).status, 400);
    EXPECT_TRUE(post("/auth/desktop-lock/verify", {{"pin", "2468"}}).ok());
}

TEST_F(DesktopLock, TheManagerHasADemoPinAndLockEndpointsNeedAToken) {
    auto manager = backend.login("manager");
    EXPECT_EQ(client.get("/auth/desktop-lock", {}, manager).body["desktopLockSet"], true);
    EXPECT_TRUE(
        client.post("/auth/desktop-lock/verify", {{"pin", store::kDemoManagerPin}}, manager).ok());
    // Without a token both the state and the verify endpoint answer 401.
    EXPECT_EQ(client.get("/auth/desktop-lock").status, 401);
    EXPECT_EQ(client.post("/auth/desktop-lock/verify", {{"pin", "1234"}}).status, 401);
}

}  // namespace
