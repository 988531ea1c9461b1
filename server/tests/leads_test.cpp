#include <gtest/gtest.h>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

class Leads : public ::testing::Test {
  protected:
    void SetUp() override { staff = backend.login("staff"); }
    // An empty scope is left out of the query, so the server's own default applies. Only the body
    // is returned; a failed request therefore shows up in the fields that a test reads, not as a
    // status.
    nlohmann::json load(const std::string& channel, const std::string& scope = "") {
        std::map<std::string, std::string> query{{"channel", channel}};
        if (!scope.empty()) {
            query["scope"] = scope;
        }
        return client.get("/leads", query, staff).body;
    }
    TestBackend backend;
    testing_support::ApiClient client = backend.client();
    std::string staff;
};

TEST_F(Leads, ClaimChannelOffersLeadsWithLiveDeadlines) {
    const auto answer = load("a1");
    EXPECT_EQ(answer["channels"].size(), 6u);
    EXPECT_EQ(answer["channels"][0]["key"], "a1");
    const auto& items = answer["items"];
    ASSERT_FALSE(items.empty());
    int claimable = 0;
    int expired = 0;
    // Counts the flags before any lead is touched. The seed must offer at least one claimable lead
    // and exactly one whose deadline has passed.
    for (const auto& lead : items) {
        claimable += lead["canClaim"].get<bool>() ? 1 : 0;
        expired += lead["deadlineExpired"].get<bool>() ? 1 : 0;
    }
    EXPECT_GT(claimable, 0);
    EXPECT_EQ(expired, 1);

    // Goes by the flags of the first load, although the claims change the server along the way. A
    // claimable lead is claimed twice, and the second try must report it as taken; the expired one
    // is refused with its own message.
    for (const auto& lead : items) {
        const std::string path = "/leads/" + std::to_string(lead["id"].get<int>()) + "/claim";
        const auto answer = client.post(path, nlohmann::json::object(), staff);
        if (lead["canClaim"].get<bool>()) {
            EXPECT_TRUE(answer.ok());
            EXPECT_EQ(client.post(path, nlohmann::json::object(), staff).message(), "线索已认领");
        } else if (lead["deadlineExpired"].get<bool>()) {
            EXPECT_EQ(answer.message(), "认领已超时，线索已回到线索池");
        }
    }
    // Needs a fresh load, since items still shows the state from before the claims.
    const auto after = load("a1");
    for (const auto& lead : after["items"]) {
        EXPECT_EQ(lead["canClaim"], false);
    }
}

TEST_F(Leads, OldShipperScopesCountsAndTheReclaimWindows) {
    const auto open = load("a", "open");
    ASSERT_FALSE(open["items"].empty());
    for (const char* key : {"open", "followed", "holding", "returning"}) {
        EXPECT_TRUE(open["counts"].contains(key)) << key;
    }
    // The counter must match the list it describes, so the two cannot be filtered by different
    // rules.
    EXPECT_EQ(open["counts"]["open"], open["items"].size());
    for (const auto& lead : open["items"]) {
        EXPECT_EQ(lead["reclaimKind"], "hold");
        // A full date and time to the second, such as 2030-01-01 10:00:00, has 19 characters.
        EXPECT_EQ(lead["reclaimAt"].get<std::string>().size(), 19u);
    }
    const auto followed = load("a", "followed");
    for (const auto& lead : followed["items"]) {
        EXPECT_EQ(lead["reclaimKind"], "pool");
    }
    EXPECT_GT(open["counts"]["holding"].get<int>(), 0);
    EXPECT_GT(open["counts"]["returning"].get<int>(), 0);
    const auto warned = client.get("/leads/reclaim-due", {}, staff).body;
    EXPECT_GT(warned["count"].get<int>(), 0);
    EXPECT_TRUE(warned["items"][0]["leftText"].get<std::string>().starts_with("还剩"));
    // Leads of the old shipper channel already belong to someone's list, so the claim endpoint
    // turns them down with a message of its own.
    EXPECT_EQ(client
                  .post("/leads/" + std::to_string(open["items"][0]["id"].get<int>()) + "/claim",
                        nlohmann::json::object(), staff)
                  .message(),
              "老货主线索不需要认领");
}

TEST_F(Leads, CardWithholdsTheNumberUntilEarlierFeedbackIsGiven) {
    const auto open = load("a", "open")["items"];
    ASSERT_GE(open.size(), 2u);
    int visible = 0;
    int first_visible = 0;
    // Opens every card in the open list and counts those that show the full number. The asterisk
    // check ties the flag to the text: a visible number has no masking, a withheld one must have
    // some.
    for (const auto& lead : open) {
        const auto card =
            client.get("/leads/a/" + std::to_string(lead["id"].get<int>()), {}, staff);
        ASSERT_TRUE(card.ok());
        const auto& c = card.body["card"];
        for (const char* key : {"contactName", "contactPhone", "phoneVisible", "dealHidden",
                                "dealCount", "reclaimAt", "reclaimKind", "deals", "routes"}) {
            EXPECT_TRUE(c.contains(key)) << key;
        }
        if (c["phoneVisible"].get<bool>()) {
            ++visible;
            // Keeps the id of the visible card, because the feedback below is given on that lead.
            first_visible = lead["id"];
            EXPECT_EQ(c["contactPhone"].get<std::string>().find('*'), std::string::npos);
        } else {
            EXPECT_NE(c["contactPhone"].get<std::string>().find('*'), std::string::npos);
        }
    }
    EXPECT_EQ(visible, 1) << "one number at a time";

    const std::string feedback = "/leads/a/" + std::to_string(first_visible) + "/feedback";
    // Neither of the two refused tries may use up the lead: an unknown result first, then a
    // booking without the next contact time that this result requires. The complete feedback after
    // them must still go through.
    EXPECT_EQ(
        client.post(feedback, {{"result", "maybe"}, {"nextContactOn", ""}, {"note", ""}}, staff)
            .status,
        400);
    EXPECT_EQ(
        client.post(feedback, {{"result", "booked"}, {"nextContactOn", ""}, {"note", ""}}, staff)
            .message(),
        "请选择下次联系时间");
    ASSERT_TRUE(
        client
            .post(feedback,
                  {{"result", "booked"}, {"nextContactOn", "2030-03-01 10:00"}, {"note", "月初"}},
                  staff)
            .ok());
    const auto card =
        client.get("/leads/a/" + std::to_string(first_visible), {}, staff).body["card"];
    // Feedback switches the lead from the "hold" window to the "pool" one, and so it also drops
    // out of the open list, which is one shorter below.
    EXPECT_EQ(card["reclaimKind"], "pool");
    EXPECT_EQ(card["feedback"]["resultLabel"], "约了下次发货");
    EXPECT_EQ(load("a", "open")["items"].size(), open.size() - 1);
}

TEST_F(Leads, TodosAndWorkDoneFollowTheData) {
    const auto todos = client.get("/me/todos", {}, staff).body;
    EXPECT_GT(todos["leadCount"].get<int>(), 0);
    EXPECT_EQ(todos["leadBadge"], todos["leadCount"]);
    bool claim = false;
    for (const auto& item : todos["items"]) {
        claim = claim || (item["id"].get<std::string>().starts_with("claim-") &&
                          item["lane"] == "lead" && item["channel"] == "a1");
    }
    EXPECT_TRUE(claim);

    // Taken before the claim as the baseline, since the seed may already count work for today.
    const auto before = client.get("/me/work-done", {}, staff).body;
    for (const char* period : {"today", "week", "month", "year"}) {
        for (const char* key : {"leads", "deals", "corrections", "total"}) {
            EXPECT_TRUE(before[period].contains(key)) << period << key;
        }
    }
    nlohmann::json lead;
    const auto offered = load("a1");
    // Ends up with the last claimable lead of the list. If there were none, lead would stay null
    // and reading its id would throw.
    for (const auto& item : offered["items"]) {
        if (item["canClaim"].get<bool>()) {
            lead = item;
        }
    }
    ASSERT_TRUE(client
                    .post("/leads/" + std::to_string(lead["id"].get<int>()) + "/claim",
                          nlohmann::json::object(), staff)
                    .ok());
    const auto after = client.get("/me/work-done", {}, staff).body;
    // One claim adds exactly one to today's leads, for example from 3 to 4.
    EXPECT_EQ(after["today"]["leads"], before["today"]["leads"].get<int>() + 1);

    const auto perf = client.get("/me/performance", {}, staff).body;
    for (const char* key : {"today", "month", "pendingAccept", "following", "recentDeals"}) {
        EXPECT_TRUE(perf.contains(key)) << key;
    }
    ASSERT_FALSE(perf["recentDeals"].empty());
    EXPECT_GT(perf["recentDeals"][0]["orderId"].get<int>(), 0);
}

}  // namespace
