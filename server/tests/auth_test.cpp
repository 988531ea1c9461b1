/*
 * Exercises login, sessions, the device lock, password changes, work status and the test-only
 * routes against a running `TestBackend`. The tests act through `ApiClient`, so the statuses and
 * messages they compare have passed through the sealed exchange, while the `/__test` routes are
 * called in plain JSON through `http()`. Accounts such as `staff` and `manager` and their data are
 * expected to be there from the start. Expiry is tested by shifting the backend's clock instead of
 * waiting.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "http/sessions.h"
#include "store/seed.h"
#include "test_backend.h"

namespace {

using testing_support::TestBackend;

// The default device is the one `ApiClient` puts in its `x-device-id` header by default, so body
// and header agree unless a test names another.
nlohmann::json credentials(const std::string& username, const std::string& password,
                           const std::string& device = "test-device-1") {
    return {{"username", username},
            {"password", password},
            {"deviceId", device},
            {"deviceName", "调度台电脑"}};
}

// GoogleTest builds a new fixture for each test, so failed logins, locks and changed passwords in
// one test meet a different `TestBackend` in the next.
class Auth : public ::testing::Test {
  protected:
    TestBackend backend;
};

TEST_F(Auth, LoginAnswersEverythingTheSessionReads) {
    auto client = backend.client();
    // The spaces around the name are deliberate input: the login must succeed and answer the
    // trimmed `manager`.
    const auto answer = client.post("/auth/login", credentials("  manager ", store::kDemoPassword));
    ASSERT_TRUE(answer.ok()) << answer.message();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(answer.body["expiresIn"], http::kSessionSeconds);
    EXPECT_TRUE(answer.body["pendingAcceptCount"].is_number());
    const auto& e = answer.body["employee"];
    EXPECT_EQ(e["username"], "manager");
    EXPECT_EQ(e["displayName"], "王建国");
    EXPECT_EQ(e["groupType"], "manager");
    EXPECT_EQ(e["isManager"], true);
    EXPECT_EQ(e["workStatus"], "accepting");
    EXPECT_TRUE(e["permissions"].is_array());
    // The whole object is compared, so an extra or missing field in `deviceLock` fails the test as
    // well as a wrong value.
    EXPECT_EQ(answer.body["deviceLock"],
              nlohmann::json({{"enabled", false}, {"deviceName", ""}, {"thisDevice", false}}));
}

TEST_F(Auth, RefusedLoginsAnswerTheirStatus) {
    auto client = backend.client();
    struct Case {
        nlohmann::json body;
        int status;
        std::string message;
    };
    // An unknown name and a wrong password must get the same 401 and the same text, so the answer
    // does not tell which accounts exist. The password with a leading space shows that, unlike the
    // name, it is not trimmed. A stopped account with the right password gets 403 instead.
    const std::vector<Case> cases = {
        {credentials("staff", "wrong-password"), 401, "账号或密码错误"},
        {credentials("nobody", store::kDemoPassword), 401, "账号或密码错误"},
        {credentials("staff", " demo1234"), 401, "账号或密码错误"},
        {credentials("liuyang", store::kDemoPassword), 403, "账号已停用，请联系主管"},
        {credentials("", ""), 400, "请输入账号和密码"},
    };
    for (const auto& c : cases) {
        const auto answer = client.post("/auth/login", c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.dump();
        // `message()` is empty when the envelope did not open, so this also proves that refusals
        // come back sealed.
        EXPECT_EQ(answer.message(), c.message);
        EXPECT_FALSE(answer.body.contains("token"));
    }
}

TEST_F(Auth, RepeatedFailuresOfOneAccountAnswer429EvenForTheRightPassword) {
    auto client = backend.client();
    // The five wrong guesses are themselves answered 401; the block shows from the sixth attempt,
    // which is why that one uses the right password.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(client.post("/auth/login", credentials("zhangwei", "guess")).status, 401);
    }
    const auto blocked = client.post("/auth/login", credentials("zhangwei", store::kDemoPassword));
    EXPECT_EQ(blocked.status, 429);
    EXPECT_FALSE(blocked.message().empty());
    // Other accounts are not affected, and the block ends.
    EXPECT_TRUE(client.post("/auth/login", credentials("staff", store::kDemoPassword)).ok());
    // 601 seconds is one second past ten minutes, and the login that was just refused with 429
    // must now pass.
    backend.shift_clock(601);
    EXPECT_TRUE(client.post("/auth/login", credentials("zhangwei", store::kDemoPassword)).ok());
}

TEST_F(Auth, TokenRulesFor401) {
    auto client = backend.client();
    const std::string token = backend.login("staff");
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(client.get("/auth/me", {}, token).ok());
    // The three cases differ in kind: with an empty token the client sends no authorization header
    // at all, the second was never issued, and the third is a live token with one character added,
    // which a comparison of prefixes would accept.
    for (const std::string& bad : {std::string(""), std::string("not-a-token"), token + "0"}) {
        const auto answer = client.get("/auth/me", {}, bad);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.message(), "登录已失效，请重新登录");
    }
    // The token was accepted before the bad ones were tried, so after the shift only its age can
    // explain the 401.
    backend.shift_clock(http::kSessionSeconds + 1);
    EXPECT_EQ(client.get("/auth/me", {}, token).status, 401) << "expired";
}

TEST_F(Auth, MeAnswersTheSessionWithoutANewToken) {
    auto client = backend.client();
    const std::string token = backend.login("staff");
    const auto me = client.get("/auth/me", {}, token);
    ASSERT_TRUE(me.ok());
    EXPECT_EQ(me.body["employee"]["username"], "staff");
    EXPECT_EQ(me.body["employee"]["isManager"], false);
    EXPECT_GT(me.body["expiresIn"].get<std::int64_t>(), 0);
    // The token is handed out at login; a client that calls this route has to keep the one it has.
    EXPECT_FALSE(me.body.contains("token"));
}

TEST_F(Auth, DeviceLockBindsTheAccountToOneComputer) {
    // This session starts before the lock is set and goes on working under it: the same token
    // switches the lock off further down.
    const std::string token = backend.login("staff", "pc-office");
    auto office = backend.client("pc-office");
    const auto on = office.post(
        "/auth/device-lock",
        {{"enabled", true}, {"deviceId", "pc-office"}, {"deviceName", "办公室电脑"}}, token);
    ASSERT_TRUE(on.ok()) << on.message();
    EXPECT_EQ(
        on.body["deviceLock"],
        nlohmann::json({{"enabled", true}, {"deviceName", "办公室电脑"}, {"thisDevice", true}}));

    auto home = backend.client("pc-home");
    const auto refused =
        home.post("/auth/login", credentials("staff", store::kDemoPassword, "pc-home"));
    // The password is right, so the refusal is 403, not the 401 of wrong credentials, and its text
    // names the computer that holds the lock.
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.message().find("办公室电脑"), std::string::npos);
    EXPECT_TRUE(
        office.post("/auth/login", credentials("staff", store::kDemoPassword, "pc-office")).ok());

    const auto off =
        office.post("/auth/device-lock", {{"enabled", false}, {"deviceId", "pc-office"}}, token);
    ASSERT_TRUE(off.ok());
    EXPECT_EQ(off.body["deviceLock"]["enabled"], false);
    // This repeats the login that was refused above; only the lock has changed in between.
    EXPECT_TRUE(
        home.post("/auth/login", credentials("staff", store::kDemoPassword, "pc-home")).ok());
}

TEST_F(Auth, PasswordChangeKeepsThisSessionAndEndsTheOthers) {
    auto client = backend.client();
    const std::string here = backend.login("chenjing");
    const std::string elsewhere = backend.login("chenjing", "pc-2");
    struct Case {
        std::string old_password, new_password, message;
    };
    // Each row breaks one rule: the first has an acceptable new password but a wrong old one, the
    // second is five characters where six are needed, and the third repeats the current password.
    // They run before the real change, which then succeeds with the old password and so shows that
    // the refusals changed nothing.
    for (const auto& c : std::vector<Case>{
             {"wrong", "newpass123", "原密码不对"},
             {store::kDemoPassword, "12345", "新密码至少 6 位"},
             {store::kDemoPassword, store::kDemoPassword, "新密码不能与原密码相同"}}) {
        const auto refused =
            client.post("/auth/password",
                        {{"oldPassword", c.old_password}, {"newPassword", c.new_password}}, here);
        EXPECT_EQ(refused.status, 400);
        EXPECT_EQ(refused.message(), c.message);
    }
    ASSERT_TRUE(client
                    .post("/auth/password",
                          {{"oldPassword", store::kDemoPassword}, {"newPassword", "newpass123"}},
                          here)
                    .ok());
    // Both sessions belong to the same account; the one that made the change stays, and the one
    // from `pc-2` ends.
    EXPECT_TRUE(client.get("/auth/me", {}, here).ok());
    EXPECT_EQ(client.get("/auth/me", {}, elsewhere).status, 401);
    EXPECT_EQ(client.post("/auth/login", credentials("chenjing", store::kDemoPassword)).status,
              401);
    EXPECT_TRUE(client.post("/auth/login", credentials("chenjing", "newpass123")).ok());
}

TEST_F(Auth, WorkStatusAndBadges) {
    auto client = backend.client();
    const std::string token = backend.login("staff");
    // The counts are compared with zero and with each other, not with exact figures, so the
    // starting data may grow without breaking the test. It must keep at least one item behind each
    // badge for `staff`.
    const auto badges = client.get("/me/badges", {}, token);
    ASSERT_TRUE(badges.ok());
    EXPECT_GT(badges.body["pendingAcceptCount"].get<int>(), 0);
    EXPECT_GT(badges.body["unreadNotifications"].get<int>(), 0);
    EXPECT_GT(badges.body["messageBadge"].get<int>(), badges.body["unreadNotifications"].get<int>())
        << "unseen notices count on the messages badge";
    EXPECT_GT(badges.body["workbenchBadge"].get<int>(), 0);

    EXPECT_EQ(client.post("/me/work-status", {{"workStatus", "sleeping"}}, token).status, 400);
    const auto resting = client.post("/me/work-status", {{"workStatus", "resting"}}, token);
    ASSERT_TRUE(resting.ok());
    EXPECT_EQ(resting.body["workStatus"], "resting");
    // Reading the status back through another route shows that it was stored, not just echoed in
    // the answer.
    EXPECT_EQ(client.get("/auth/me", {}, token).body["employee"]["workStatus"], "resting");
}

TEST_F(Auth, TestHooksCountLoginsRevokeSessionsAndAddNotices) {
    auto client = backend.client();
    const std::string token = backend.login("staff");
    backend.login("staff");
    const auto calls = client.http().Get("/__test/login-calls");
    // An `httplib::Result` without a response must not be dereferenced, so the test stops here
    // before reading `calls->body`.
    ASSERT_TRUE(calls);
    EXPECT_EQ(nlohmann::json::parse(calls->body)["count"], 2);

    const auto revoked = client.http().Post("/__test/revoke-sessions", R"({"username":"staff"})",
                                            "application/json");
    ASSERT_TRUE(revoked);
    // Both logins above count, so the second did not end the session of the first.
    EXPECT_EQ(nlohmann::json::parse(revoked->body)["revoked"], 2);
    EXPECT_EQ(client.get("/auth/me", {}, token).status, 401);

    const auto notice =
        client.http().Post("/__test/notices", R"({"title":"测试公告"})", "application/json");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->status, 201);
}

// A plain `TEST` is used because the `Auth` fixture builds its backend with the default flag, and
// this case needs `false`.
TEST(TestHooks, AreAbsentWithoutTheFlag) {
    TestBackend plain(false);
    auto client = plain.client();
    const auto get = client.http().Get("/__test/login-calls");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    const auto res = client.http().Post("/__test/notices", R"({"title":"x"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

}  // namespace
