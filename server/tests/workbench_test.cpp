/*
 * Walks through the employee screens of the API as a staff member and as their manager, checking
 * what each may see and change. Each test starts a freshly seeded backend, and SetUp signs in both
 * accounts. One client serves both, since the token goes with each request. A change made under
 * one token is often read back under the other, as with a device lock that the manager releases or
 * an order that lands with the staff member.
 */
#include <gtest/gtest.h>

#include "store/shanghai_time.h"
#include "test_backend.h"

namespace {

using testing_support::TestBackend;

class Workbench : public ::testing::Test {
  protected:
    // login() gives an empty token on failure, so a broken sign-in shows up as refused requests in
    // the tests.
    void SetUp() override {
        staff = backend.login("staff");
        manager = backend.login("manager");
    }
    TestBackend backend;
    testing_support::ApiClient client = backend.client();
    std::string staff;
    std::string manager;
};

TEST_F(Workbench, TeamFiguresMembersAndDeviceLockRelease) {
    // The same page must answer the manager with figures and the staff member with 403.
    const auto team = client.get("/employee/team", {}, manager);
    ASSERT_TRUE(team.ok());
    EXPECT_GT(team.body["team"]["pendingAccept"].get<int>(), 0);
    EXPECT_GT(team.body["team"]["following"].get<int>(), 0);
    EXPECT_EQ(team.body["items"].size(), 3u) << "active subordinates only";
    EXPECT_EQ(client.get("/employee/team", {}, staff).status, 403);

    ASSERT_TRUE(
        client
            .post("/auth/device-lock",
                  {{"enabled", true}, {"deviceId", "test-device-1"}, {"deviceName", "前台"}}, staff)
            .ok());
    // The staff member who just turned the lock on is expected first in the list, and the id for
    // the reset is read from that same entry. A change in the list's order would break both steps.
    const auto locked = client.get("/employee/team", {}, manager).body["items"];
    EXPECT_EQ(locked[0]["deviceLockEnabled"], true);
    ASSERT_TRUE(client
                    .post("/employee/subordinates/" + std::to_string(locked[0]["id"].get<int>()) +
                              "/device-lock/reset",
                          nlohmann::json::object(), manager)
                    .ok());
    // Read with the staff token from before the release, so the session has to survive it.
    EXPECT_EQ(client.get("/auth/me", {}, staff).body["deviceLock"]["enabled"], false);
    EXPECT_EQ(
        client.post("/employee/subordinates/1/device-lock/reset", nlohmann::json::object(), manager)
            .status,
        404)
        << "not a subordinate";
}

TEST_F(Workbench, DispatchPoolAssignsToASubordinateOnce) {
    const auto pool =
        client.get("/employee/dispatch/pool", {{"page", "1"}, {"pageSize", "20"}}, manager);
    ASSERT_FALSE(pool.body["items"].empty());
    // The same demand is used for each assignment below. The refused one must leave it in the
    // pool, or the next could not succeed.
    const int demand = pool.body["items"][0]["id"];
    const auto subordinates = client.get("/employee/subordinates", {}, manager).body["items"];
    ASSERT_EQ(subordinates.size(), 3u);
    EXPECT_EQ(
        client.post("/employee/dispatch/assign", {{"demandId", demand}, {"employeeId", 5}}, manager)
            .status,
        400)
        << "inactive colleague";
    // The seed already gives this account pending orders, so the check is on the difference.
    // Employee 2 is the account behind the staff token.
    const int before = client.get("/me/badges", {}, staff).body["pendingAcceptCount"];
    ASSERT_TRUE(
        client.post("/employee/dispatch/assign", {{"demandId", demand}, {"employeeId", 2}}, manager)
            .ok());
    EXPECT_EQ(client.get("/me/badges", {}, staff).body["pendingAcceptCount"], before + 1);
    // The demand left the pool with the first assignment, so a second one finds nothing, even for
    // another valid subordinate.
    EXPECT_EQ(
        client.post("/employee/dispatch/assign", {{"demandId", demand}, {"employeeId", 3}}, manager)
            .status,
        404);
}

TEST_F(Workbench, AttendancePunchInThenOut) {
    // The month comes from the backend's clock in Shanghai time, cut to its first seven
    // characters: 2026-12-16 gives 2026-12.
    const auto month = client.get(
        "/attendance/month", {{"month", store::shanghai_date(backend.now()).substr(0, 7)}}, staff);
    ASSERT_TRUE(month.ok());
    // Dropping eight characters from a date leaves the day, so the list has to begin on the first
    // of the month.
    EXPECT_EQ(month.body["days"][0]["date"].get<std::string>().substr(8), "01");
    EXPECT_EQ(month.body["schedule"]["workStart"], "09:00");
    // Only the presence of the figures is checked, because their values depend on the day the test
    // runs.
    for (const char* key : {"workdays", "present", "normal", "late", "early", "absent"}) {
        EXPECT_TRUE(month.body["summary"].contains(key)) << key;
    }
    // 0 stands for a punch that has not happened yet.
    EXPECT_EQ(client.get("/attendance/today", {}, staff).body["today"]["clockInAtMs"], 0);
    const auto in = client.post("/attendance/punch", {{"deviceId", "test-device-1"}}, staff);
    ASSERT_TRUE(in.ok());
    // The clock counts whole seconds and the API answers in milliseconds.
    EXPECT_EQ(in.body["today"]["clockInAtMs"], backend.now() * 1000);
    EXPECT_EQ(in.body["today"]["clockOutAtMs"], 0);
    // A minute passes so that the two punches have different times. The second goes to the same
    // path with the same body; the server must take it as clocking out and leave the clock-in time
    // alone.
    backend.shift_clock(60);
    const auto out = client.post("/attendance/punch", {{"deviceId", "test-device-1"}}, staff);
    EXPECT_EQ(out.body["today"]["clockInAtMs"], in.body["today"]["clockInAtMs"]);
    EXPECT_EQ(out.body["today"]["clockOutAtMs"], backend.now() * 1000);
}

TEST_F(Workbench, MemosAreAddedEditedAndDeletedByTheirOwnerOnly) {
    // Text made only of spaces counts as empty.
    EXPECT_EQ(client.post("/memos", {{"text", "  "}, {"deviceId", "d"}}, staff).status, 400);
    const auto added =
        client.post("/memos", {{"text", " 给赵总回电话 "}, {"deviceId", "d"}}, staff);
    ASSERT_TRUE(added.ok());
    const int id = added.body["id"];
    // Adding trims the spaces at both ends.
    EXPECT_EQ(client.get("/memos", {}, staff).body["items"][0]["text"], "给赵总回电话");
    ASSERT_TRUE(
        client.post("/memos/update", {{"id", id}, {"text", "第一行\n第二行 "}}, staff).ok());
    // An edit is kept as typed, with its line break and trailing space.
    EXPECT_EQ(client.get("/memos", {}, staff).body["items"][0]["text"], "第一行\n第二行 ");
    // Another person's memo answers like one that doesn't exist, even to the manager. The owner's
    // delete that follows shows that the memo was left in place.
    EXPECT_EQ(client.post("/memos/delete", {{"id", id}}, manager).status, 404);
    ASSERT_TRUE(client.post("/memos/delete", {{"id", id}}, staff).ok());
    // Once deleted, the memo is gone for its owner too.
    EXPECT_EQ(client.post("/memos/update", {{"id", id}, {"text", "x"}}, staff).status, 404);
}

// Both demo accounts open every list screen onto seeded rows, not an empty page.
TEST_F(Workbench, EveryListScreenIsSeededForBothDemoAccounts) {
    struct Screen {
        const char* path;
        std::map<std::string, std::string> query;
    };
    const Screen screens[] = {
        {"/orders", {{"tab", "pending_accept"}}},
        {"/orders", {{"tab", "following"}}},
        {"/orders", {{"tab", "done"}}},
        {"/contacts", {{"kind", "owner"}, {"scope", "mine"}}},
        {"/contacts", {{"kind", "driver"}, {"scope", "mine"}}},
        {"/leads", {{"channel", "a1"}}},
        {"/leads", {{"channel", "a"}, {"scope", "open"}}},
        {"/leads", {{"channel", "a"}, {"scope", "followed"}}},
        {"/leads/a/due", {}},
        {"/leads/reclaim-due", {}},
        {"/notifications", {{"limit", "80"}}},
        {"/notices", {}},
        {"/calls/logs", {{"scope", "mine"}, {"limit", "200"}}},
        {"/memos", {}},
    };
    // Two accounts times fourteen screens make 28 requests.
    for (const auto& [who, token] : {std::pair{"staff", staff}, std::pair{"manager", manager}}) {
        for (const auto& screen : screens) {
            const auto answer = client.get(screen.path, screen.query, token);
            // A refused request ends the test, as there would be no items to look at. An empty
            // list only records a failure, so one run names each empty screen.
            ASSERT_TRUE(answer.ok()) << who << " " << screen.path;
            EXPECT_FALSE(answer.body["items"].empty())
                << who << " " << screen.path << " " << nlohmann::json(screen.query).dump();
        }
    }
}

}  // namespace
