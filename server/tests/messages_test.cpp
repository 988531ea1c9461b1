/*
 * Covers what reaches an employee besides orders: personal notifications, notices for everyone,
 * call logs with the work phone, and the hooks that other tests use to prepare a backend. Most
 * tests read a list, change one entry through the API and read again, comparing with the first
 * snapshot. Notifications belong to an account, whereas the seen and hidden marks of notices
 * belong to a device. The hooks are called over the plain HTTP client at paths of their own.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

class Messages : public ::testing::Test {
  protected:
    void SetUp() override { staff = backend.login("staff"); }
    TestBackend backend;
    testing_support::ApiClient client = backend.client();
    std::string staff;
};

TEST_F(Messages, NotificationsReadDeleteReadAllAndClear) {
    // Asks the server anew on each call, while items below keeps the first answer for comparison.
    auto list = [&] {
        return client.get("/notifications", {{"limit", "80"}}, staff).body["items"];
    };
    const auto items = list();
    ASSERT_GE(items.size(), 3u);
    for (const char* key : {"id", "title", "body", "category", "categoryLabel", "refType", "refId",
                            "isRead", "createdAt", "kind"}) {
        EXPECT_TRUE(items[0].contains(key)) << key;
    }
    const auto unread_before = client.get("/me/badges", {}, staff).body["unreadNotifications"];
    const std::string first = "/notifications/" + std::to_string(items[0]["id"].get<int>());
    ASSERT_TRUE(client.post(first + "/read", nlohmann::json::object(), staff).ok());
    EXPECT_EQ(list()[0]["isRead"], true);
    // The counter drops only if the notification was unread before: from 5 to 4 in that case, and
    // it stays at 5 when it was already read.
    EXPECT_EQ(client.get("/me/badges", {}, staff).body["unreadNotifications"],
              unread_before.get<int>() - (items[0]["isRead"].get<bool>() ? 0 : 1));
    ASSERT_TRUE(client.post(first + "/delete", nlohmann::json::object(), staff).ok());
    // A deleted notification is gone for good, so deleting it again answers 404 and the list is
    // shorter by just one.
    EXPECT_EQ(client.post(first + "/delete", nlohmann::json::object(), staff).status, 404);
    EXPECT_EQ(list().size(), items.size() - 1);

    const std::string manager = backend.login("manager");
    const auto others = client.get("/notifications", {}, manager).body["items"];
    // Uses the staff token on an id from the manager's list. The answer is 404, as if the
    // notification did not exist.
    EXPECT_EQ(client
                  .post("/notifications/" + std::to_string(others[0]["id"].get<int>()) + "/read",
                        nlohmann::json::object(), staff)
                  .status,
              404)
        << "someone else's notification";

    ASSERT_TRUE(client.post("/notifications/read-all", nlohmann::json::object(), staff).ok());
    for (const auto& n : list()) {
        EXPECT_EQ(n["isRead"], true);
    }
    ASSERT_TRUE(client.post("/notifications/clear", nlohmann::json::object(), staff).ok());
    EXPECT_TRUE(list().empty());
}

// Both clients use the same staff token and differ only in device id, so a difference between
// their answers must come from the device.
TEST_F(Messages, NoticesAreSeenAndHiddenPerDevice) {
    auto office = backend.client("pc-office");
    auto home = backend.client("pc-home");
    const auto notices = office.get("/notices", {}, staff).body["items"];
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices[0]["kind"], "announce");
    EXPECT_EQ(notices[0]["seen"], false);
    const int id = notices[0]["id"];
    const auto badge_before = office.get("/me/badges", {}, staff).body["messageBadge"].get<int>();
    ASSERT_TRUE(office.post("/notices/read", {{"id", id}, {"deviceId", "pc-office"}}, staff).ok());
    EXPECT_EQ(office.get("/notices", {}, staff).body["items"][0]["seen"], true);
    EXPECT_EQ(home.get("/notices", {}, staff).body["items"][0]["seen"], false) << "other computer";
    // Reading one notice lowers the badge of that device by one, which shows that unseen notices
    // are part of messageBadge.
    EXPECT_EQ(office.get("/me/badges", {}, staff).body["messageBadge"], badge_before - 1);

    ASSERT_TRUE(office.post("/notices/hide", {{"id", id}, {"deviceId", "pc-office"}}, staff).ok());
    // Hiding shortens the list on the office computer only; the other one still gets the full
    // number of notices.
    EXPECT_EQ(office.get("/notices", {}, staff).body["items"].size(), notices.size() - 1);
    EXPECT_EQ(home.get("/notices", {}, staff).body["items"].size(), notices.size());
    EXPECT_EQ(office.post("/notices/read", {{"id", 9999}, {"deviceId", "pc-office"}}, staff).status,
              404);
}

TEST_F(Messages, CallLogsWorkPhoneAndRedial) {
    const auto logs = client.get("/calls/logs", {{"scope", "mine"}, {"limit", "200"}}, staff);
    ASSERT_TRUE(logs.ok());
    ASSERT_FALSE(logs.body["items"].empty());
    const auto& entry = logs.body["items"][0];
    // The log gives out the masked number and has no phone field at all. The full 11 digits come
    // back only from the redial request.
    EXPECT_NE(entry["phoneMasked"].get<std::string>().find("****"), std::string::npos);
    EXPECT_FALSE(entry.contains("phone"));
    EXPECT_EQ(entry["canRedial"], true);
    EXPECT_EQ(entry["employeeName"], "李晓梅");
    const auto redial =
        client.post("/calls/logs/" + std::to_string(entry["id"].get<int>()) + "/redial",
                    nlohmann::json::object(), staff);
    ASSERT_TRUE(redial.ok());
    EXPECT_EQ(redial.body["phone"].get<std::string>().size(), 11u);

    const std::string manager = backend.login("manager");
    const auto mine = client.get("/calls/logs", {{"scope", "mine"}}, manager).body["items"];
    const auto team = client.get("/calls/logs", {{"scope", "team"}}, manager).body["items"];
    EXPECT_GT(team.size(), mine.size());
    // A staff member who asks for the team scope gets the own list instead of an error.
    EXPECT_EQ(client.get("/calls/logs", {{"scope", "team"}}, staff).body["items"].size(),
              logs.body["items"].size())
        << "staff always get their own";
    // Seeing the team's calls does not include the right to dial them: the manager is refused with
    // 403 on an entry of the staff account.
    EXPECT_EQ(client
                  .post("/calls/logs/" + std::to_string(entry["id"].get<int>()) + "/redial",
                        nlohmann::json::object(), manager)
                  .status,
              403);

    EXPECT_EQ(client.post("/calls/work-phone", {{"phone", "123"}}, staff).status, 400);
    // The number is stored without its blanks, and the separate read below shows that it was saved
    // and not just echoed.
    const auto saved = client.post("/calls/work-phone", {{"phone", "139 0539 0099"}}, staff);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.body["phone"], "13905390099");
    EXPECT_EQ(client.get("/calls/work-phone", {}, staff).body["phone"], "13905390099");
}

TEST_F(Messages, TestHookNoticeShowsAsUnseen) {
    const auto added =
        client.http().Post("/__test/notices", R"({"title":"系统升级通知"})", "application/json");
    // Only says that some response arrived; whether the notice was added shows in the list that
    // follows.
    ASSERT_TRUE(added);
    const auto notices = client.get("/notices", {}, staff).body["items"];
    // The added notice must come first, ahead of the seeded ones.
    EXPECT_EQ(notices[0]["title"], "系统升级通知");
    EXPECT_EQ(notices[0]["seen"], false);
}

TEST_F(Messages, TestHookOrderNotificationPointsAtOwnOrder) {
    const auto added =
        client.http().Post("/__test/order-notification",
                           R"({"username":"staff","title":"请跟进这单"})", "application/json");
    ASSERT_TRUE(added);
    // Checked before parsing, because the body is needed for the order id used below.
    ASSERT_EQ(added->status, 201);
    const auto hooked = nlohmann::json::parse(added->body);
    const auto items = client.get("/notifications", {}, staff).body["items"];
    EXPECT_EQ(items[0]["title"], "请跟进这单");
    EXPECT_EQ(items[0]["refType"], "order");
    EXPECT_EQ(items[0]["refId"], hooked["orderId"]);
    // Opens the order with the staff token, which proves that the notification points at an order
    // this account may read.
    const auto order =
        client.get("/orders/" + std::to_string(hooked["orderId"].get<int>()), {}, staff);
    EXPECT_TRUE(order.ok());
}

TEST_F(Messages, QuietStartHookLeavesNothingForTheStartUpPopups) {
    // Makes sure there are notices to begin with; otherwise the empty list after the hook would
    // prove nothing.
    ASSERT_FALSE(client.get("/notices", {}, staff).body["items"].empty());
    const auto quiet = client.http().Post("/__test/quiet-start", "{}", "application/json");
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->status, 200);
    // The hook has to silence three separate sources: notices, leads close to being reclaimed, and
    // due leads of the old shipper channel.
    EXPECT_TRUE(client.get("/notices", {}, staff).body["items"].empty());
    EXPECT_EQ(client.get("/leads/reclaim-due", {}, staff).body["count"], 0);
    EXPECT_TRUE(client.get("/leads/a/due", {}, staff).body["items"].empty());
}

}  // namespace
