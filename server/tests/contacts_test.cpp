/*
 * Drives the contacts endpoints of a test backend from outside: listing, creating, editing with a
 * phone review, follow-ups, appointments, transfers between employees and saving the parties of an
 * order. The fixture holds the backend, a client bound to it and the tokens of a staff and a
 * manager account, and gtest builds it anew for each test. Writes go through post(), which adds
 * the device id and picks the token, while lists are read with client.get(). Inside a test the
 * order of calls matters, because later checks rely on what earlier requests left on the server.
 */
#include <gtest/gtest.h>

#include "test_backend.h"

namespace {

using testing_support::ApiAnswer;
using testing_support::TestBackend;

class Contacts : public ::testing::Test {
  protected:
    // Runs before each test body, so both tokens are ready when a test or one of the helpers below
    // needs them.
    void SetUp() override {
        staff = backend.login("staff");
        manager = backend.login("manager");
    }
    // The body is taken by value, so the device id is written into a copy and the caller's JSON
    // can be sent again unchanged. An empty who stands for the staff token, which means this
    // helper cannot send a request without a login.
    ApiAnswer post(const std::string& path, nlohmann::json body, const std::string& who = "") {
        body["deviceId"] = "test-device-1";
        return client.post(path, body, who.empty() ? staff : who);
    }
    // Takes whichever owner the server lists first for the staff account, so tests work with the
    // returned id instead of a fixed one. It relies on the seeded data giving that account at
    // least one owner.
    nlohmann::json first_owner() {
        return client.get("/contacts", {{"kind", "owner"}, {"q", ""}, {"scope", "mine"}}, staff)
            .body["items"][0];
    }
    TestBackend backend;
    // Members are initialised in declaration order, and this initialiser calls backend.client(),
    // so backend has to stay declared above it.
    testing_support::ApiClient client = backend.client();
    std::string staff;
    std::string manager;
};

TEST_F(Contacts, ListsByKindScopeAndSearch) {
    const auto owners = client.get("/contacts", {{"kind", "owner"}, {"scope", "mine"}}, staff);
    ASSERT_TRUE(owners.ok());
    ASSERT_GE(owners.body["items"].size(), 10u);
    // A reference into owners.body, which must stay alive and unchanged as long as c is used
    // further down.
    const auto& c = owners.body["items"][0];
    for (const char* key :
         {"id", "kind", "name", "phone", "phoneMasked", "plate", "note", "ownerEmployeeId",
          "ownerName", "intakeLabel", "lastFollowAt", "followStale", "phonePending"}) {
        EXPECT_TRUE(c.contains(key)) << key;
    }
    // Collects over the whole list: one contact with an overdue follow-up is enough, but the seed
    // has to contain it.
    bool stale = false;
    for (const auto& item : owners.body["items"]) {
        EXPECT_EQ(item["kind"], "owner");
        // Employee 2 is the staff account here, so a row with another owner would mean that the
        // scope filter leaks.
        EXPECT_EQ(item["ownerEmployeeId"], 2);
        stale = stale || item["followStale"].get<bool>();
    }
    EXPECT_TRUE(stale);
    const auto drivers = client.get("/contacts", {{"kind", "driver"}}, staff).body["items"];
    EXPECT_FALSE(drivers.empty());
    EXPECT_FALSE(drivers[0]["plate"].get<std::string>().empty());

    const auto by_name = client.get("/contacts", {{"kind", "owner"}, {"q", c["name"]}}, staff);
    EXPECT_EQ(by_name.body["items"][0]["id"], c["id"]);
    // Skips the first seven digits, so an 11-digit number leaves its last four as the search text.
    // This shows that the search also matches part of a phone number.
    const std::string tail = c["phone"].get<std::string>().substr(7);
    EXPECT_FALSE(
        client.get("/contacts", {{"kind", "owner"}, {"q", tail}}, staff).body["items"].empty());
    // The same scope value is answered by role: the manager gets more rows than the staff member
    // owns, while the staff member gets the same number as with "mine" and no error.
    const auto team = client.get("/contacts", {{"kind", "owner"}, {"scope", "team"}}, manager);
    EXPECT_GT(team.body["items"].size(), owners.body["items"].size());
    EXPECT_EQ(
        client.get("/contacts", {{"kind", "owner"}, {"scope", "team"}}, staff).body["items"].size(),
        owners.body["items"].size());
}

TEST_F(Contacts, CreateValidatesAndRefusesDuplicates) {
    struct Case {
        nlohmann::json body;
        std::string message;
    };
    // Each row breaks a single field and keeps the other two valid, so the expected message can
    // only come from the check for that field.
    for (const auto& c : std::vector<Case>{
             {{{"kind", "boss"}, {"name", "x"}, {"phone", "13800000000"}}, "联系人类型不对"},
             {{{"kind", "owner"}, {"name", " "}, {"phone", "13800000000"}}, "请填写姓名"},
             {{{"kind", "owner"}, {"name", "王总"}, {"phone", "12-34"}}, "请填写正确的手机号"}}) {
        const auto refused = post("/contacts", c.body);
        EXPECT_EQ(refused.status, 400);
        EXPECT_EQ(refused.message(), c.message);
    }
    // The blanks around the name and inside the number are deliberate: the answer must hold the
    // trimmed name and the bare 11 digits.
    const nlohmann::json body = {{"kind", "driver"},
                                 {"name", " 老马 "},
                                 {"phone", "138 0000 1111"},
                                 {"plate", "鲁Q12345"},
                                 {"note", "常跑临沂"}};
    const auto created = post("/contacts", body);
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.body["item"]["name"], "老马");
    EXPECT_EQ(created.body["item"]["phone"], "13800001111");
    // The first call has already stored this number, so an identical second request has to run
    // into the duplicate check.
    EXPECT_EQ(post("/contacts", body).message(), "通讯录里已有这个号码");
}

// Follows one contact from detail to deletion and uses a second one for the phone review, so the
// first keeps the number that the dial check compares against.
TEST_F(Contacts, DetailUpdateWithPhoneReviewDialAndDelete) {
    const auto c = first_owner();
    const int id = c["id"];
    const auto detail = post("/contacts/detail", {{"id", id}});
    ASSERT_TRUE(detail.ok());
    EXPECT_TRUE(detail.body["followUps"].is_array());
    EXPECT_TRUE(detail.body["appointments"].is_array());

    // Sending the current number back does not count as a phone change: nothing is left pending
    // and the new name applies at once.
    const auto same = post("/contacts/update", {{"id", id},
                                                {"name", "新名字"},
                                                {"phone", c["phone"]},
                                                {"plate", ""},
                                                {"note", "改了备注"}});
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same.body["phonePending"], false);
    EXPECT_EQ(same.body["item"]["name"], "新名字");

    // Looks for an owner without an open phone change, which shows as a detail answer that has no
    // phoneChange key. The update below needs such a contact, because it expects its own number to
    // become the pending one.
    const auto other = client.get("/contacts", {{"kind", "owner"}}, staff).body["items"];
    int free_id = 0;
    for (const auto& item : other) {
        if (!post("/contacts/detail", {{"id", item["id"]}}).body.contains("phoneChange")) {
            free_id = item["id"];
            break;
        }
    }
    const auto changed = post(
        "/contacts/update",
        {{"id", free_id}, {"name", "赵总"}, {"phone", "13999998888"}, {"plate", ""}, {"note", ""}});
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(changed.body["phonePending"], true);
    // The update succeeds as a whole, but the item still carries the old number; the new one
    // appears only under phoneChange in the detail.
    EXPECT_NE(changed.body["item"]["phone"], "13999998888") << "the number waits for review";
    const auto pending = post("/contacts/detail", {{"id", free_id}});
    EXPECT_EQ(pending.body["phoneChange"]["status"], "pending");
    EXPECT_EQ(pending.body["phoneChange"]["newPhone"], "13999998888");
    // Cancelling removes the phoneChange key from the detail altogether, so a second cancel finds
    // nothing and answers 404.
    ASSERT_TRUE(post("/contacts/phone-change/cancel", {{"id", free_id}}).ok());
    EXPECT_FALSE(post("/contacts/detail", {{"id", free_id}}).body.contains("phoneChange"));
    EXPECT_EQ(post("/contacts/phone-change/cancel", {{"id", free_id}}).status, 404);

    const auto dial = post("/contacts/dial", {{"id", id}});
    EXPECT_EQ(dial.body["phone"], c["phone"]);
    EXPECT_TRUE(post("/contacts/related-orders", {{"id", id}}).ok());

    // Another employee gets 404 for a contact that exists, the same status as for a deleted one.
    // The refused delete comes before the owner's own delete, whose success then proves that the
    // contact was still there.
    const std::string colleague = backend.login("zhangwei");
    EXPECT_EQ(post("/contacts/detail", {{"id", id}}, colleague).status, 404);
    EXPECT_EQ(post("/contacts/delete", {{"id", id}}, colleague).status, 404);
    ASSERT_TRUE(post("/contacts/delete", {{"id", id}}).ok());
    EXPECT_EQ(post("/contacts/detail", {{"id", id}}).status, 404);
}

TEST_F(Contacts, FollowUpsAndAppointments) {
    const int id = first_owner()["id"];
    // Content made only of blanks counts as empty and is refused.
    EXPECT_EQ(post("/contacts/follow-ups", {{"id", id}, {"content", " "}}).status, 400);
    const auto added = post("/contacts/follow-ups", {{"id", id}, {"content", "约了周五看货"}});
    ASSERT_TRUE(added.ok());
    // The new entry is expected at index 0, so the answer lists the latest follow-up first.
    EXPECT_EQ(added.body["followUps"][0]["content"], "约了周五看货");

    // The two refused bookings differ in what is wrong: first an unknown purpose with a valid
    // time, then a known purpose with a time that is not a date.
    EXPECT_EQ(post("/contacts/appointments",
                   {{"id", id}, {"purpose", "party"}, {"scheduledAt", "2030-01-01 10:00"}})
                  .status,
              400);
    EXPECT_EQ(
        post("/contacts/appointments", {{"id", id}, {"purpose", "ship"}, {"scheduledAt", "下周"}})
            .status,
        400);
    const auto booked =
        post("/contacts/appointments",
             {{"id", id}, {"purpose", "ship"}, {"scheduledAt", "2030-01-01 10:00"}, {"note", ""}});
    ASSERT_TRUE(booked.ok());
    const int appointment = booked.body["appointment"]["id"];
    // Without this flag the loop would pass silently if the booked appointment were missing from
    // the detail.
    bool listed = false;
    const auto detail = post("/contacts/detail", {{"id", id}});
    for (const auto& a : detail.body["appointments"]) {
        if (a["id"] == appointment) {
            listed = true;
            EXPECT_EQ(a["purposeLabel"], "预约发货");
            EXPECT_EQ(a["scheduledAt"], "2030-01-01 10:00");
        }
    }
    EXPECT_TRUE(listed);
    ASSERT_TRUE(post("/contacts/appointments/cancel", {{"appointmentId", appointment}}).ok());
    // A cancelled appointment cannot be cancelled again; the second request answers 404.
    EXPECT_EQ(post("/contacts/appointments/cancel", {{"appointmentId", appointment}}).status, 404);
}

TEST_F(Contacts, ManagersTransferOneOrAllOfALeaversContacts) {
    const auto c = first_owner();
    const auto active = client.get("/contacts/assignees", {}, manager).body["items"];
    const auto left = client.get("/contacts/assignees", {{"inactive", "1"}}, manager).body["items"];
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["name"], "刘洋");
    EXPECT_EQ(client.get("/contacts/assignees", {}, staff).status, 403);

    // Employee 5 has left, so the transfer is refused and the contact stays where it is for the
    // valid transfer that follows.
    EXPECT_EQ(post("/contacts/transfer", {{"id", c["id"]}, {"toEmployeeId", 5}}, manager).status,
              400)
        << "not to someone who has left";
    ASSERT_TRUE(post("/contacts/transfer", {{"id", c["id"]}, {"toEmployeeId", 3}}, manager).ok());
    // Logs in as the receiving colleague: being able to open the detail shows that ownership
    // really moved, and the intake label records how the contact arrived.
    const std::string zhangwei = backend.login("zhangwei");
    const auto moved = post("/contacts/detail", {{"id", c["id"]}}, zhangwei);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.body["item"]["intakeLabel"], "同事转交");
    EXPECT_GE(active.size(), 3u);

    // Moving everything at once is reserved for leavers. Employee 3 is still active, so this is
    // refused even for a manager.
    EXPECT_EQ(post("/contacts/transfer-all", {{"fromEmployeeId", 3}, {"toEmployeeId", 2}}, manager)
                  .status,
              400)
        << "only from colleagues who left";
    const auto all =
        post("/contacts/transfer-all", {{"fromEmployeeId", 5}, {"toEmployeeId", 2}}, manager);
    ASSERT_TRUE(all.ok());
    EXPECT_GT(all.body["moved"].get<int>(), 0);
    // The first run emptied the leaver's list, so repeating it moves 0 contacts.
    EXPECT_EQ(post("/contacts/transfer-all", {{"fromEmployeeId", 5}, {"toEmployeeId", 2}}, manager)
                  .body["moved"],
              0);
}

TEST_F(Contacts, SavePartiesOfAnOrder) {
    // Picks the order straight from the database, because the test needs one that belongs to the
    // staff account and has a driver's phone; otherwise the driver preview would have nothing to
    // offer. The row is dereferenced below, so the seed must contain such an order.
    const auto order = backend.context().db.row(
        "SELECT id FROM orders WHERE owner_id = 2 AND status = 'order_following' AND "
        "driver_phone <> '' LIMIT 1");
    const int id = (*order)["id"];
    const auto shipper =
        post("/contacts/from-order/preview", {{"orderId", id}, {"party", "shipper"}});
    ASSERT_TRUE(shipper.ok());
    EXPECT_EQ(shipper.body["phone"].get<std::string>().size(), 11u);
    const auto driver =
        post("/contacts/from-order/preview", {{"orderId", id}, {"party", "driver"}});
    ASSERT_TRUE(driver.ok());
    // Sends the previewed driver fields back unchanged, the way a form filled from the preview
    // would.
    const auto saved = post("/contacts/from-order", {{"orderId", id},
                                                     {"party", "driver"},
                                                     {"name", driver.body["name"]},
                                                     {"phone", driver.body["phone"]},
                                                     {"plate", driver.body["plate"]}});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.body["message"], "已存入通讯录");
    // Once the driver is saved, the same preview carries a hint that is not empty.
    EXPECT_FALSE(post("/contacts/from-order/preview", {{"orderId", id}, {"party", "driver"}})
                     .body["hint"]
                     .get<std::string>()
                     .empty());
    // The order belongs to the staff account, so a colleague gets 404 for its parties.
    const std::string colleague = backend.login("zhangwei");
    EXPECT_EQ(
        post("/contacts/from-order/preview", {{"orderId", id}, {"party", "shipper"}}, colleague)
            .status,
        404);
}

}  // namespace
