/*
 * Drives the order endpoints of a test backend as a staff member, a manager and a colleague, and
 * checks both the answers and the state left behind. A test usually picks a seeded order in a
 * given state straight from the database, acts on it through post(), and reads it back through
 * order(). Together the tests follow an order from acceptance through driver assignment, transport
 * stages and deal review to completion, with side paths for corrections, marks and number reveals.
 * Steps within a test depend on their sequence, because each successful action changes what the
 * next one is allowed to do.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <future>

#include "test_backend.h"

namespace {

using testing_support::ApiAnswer;
using testing_support::TestBackend;

class Orders : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so both logins are made again against
    // that test's own backend object.
    void SetUp() override {
        staff = backend.login("staff");
        manager = backend.login("manager");
    }

    // An order of the staff account in the given state.
    std::int64_t staff_order(const std::string& status, const std::string& progress = "",
                             const std::string& extra = "1 = 1") {
        // An empty progress turns the middle condition off: its first placeholder then equals ''
        // and any stage matches. The same value is bound twice, once for that check and once for
        // the comparison. The extra condition is pasted in as SQL text, so callers must pass only
        // fixed conditions or numbers. Ordering by id makes the choice repeatable when several
        // orders qualify.
        const auto row = backend.context().db.row(
            "SELECT id FROM orders WHERE owner_id = 2 AND status = ? AND (? = '' OR "
            "logistics_progress = ?) AND " +
                extra + " ORDER BY id LIMIT 1",
            {status, progress, progress});
        // EXPECT is used because ASSERT returns void and cannot stand in a function that returns a
        // value. With no matching row the failure is recorded, the test goes on with id 0, and its
        // later requests fail too.
        EXPECT_TRUE(row) << status << " " << progress;
        return row ? (*row)["id"].get<std::int64_t>() : 0;
    }
    // An empty token means the staff login, so this helper cannot send a request without a login.
    // Calls as the manager pass the token as the last argument; calls as a colleague go to
    // client.post directly.
    ApiAnswer post(const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
                   const std::string& who = "") {
        return client.post(path, body, who.empty() ? staff : who);
    }
    // Reads the order afresh with the staff token, so a check on the result sees the stored state
    // and not the answer of the action before it.
    nlohmann::json order(std::int64_t id) {
        return client.get("/orders/" + std::to_string(id), {}, staff).body["order"];
    }
    // Goes through the same two steps as a real upload: ask for a signed URL, then PUT the bytes
    // there. The declared fileSize of 4 matches the four bytes of "JPEG". The returned key is what
    // a deal submission passes as receiptUrl.
    std::string uploaded_receipt() {
        const auto sign =
            post("/uploads/sign",
                 {{"purpose", "deal_receipt"}, {"contentType", "image/jpeg"}, {"fileSize", 4}});
        const std::string url = sign.body["uploadUrl"];
        httplib::Headers headers{{"x-upload-key", sign.body["key"].get<std::string>()}};
        // The signed URL is absolute, while this HTTP client already knows its host, so the origin
        // is cut off the front and only the path with its query is sent.
        client.http().Put(url.substr(backend.context().origin.size()), headers, "JPEG",
                          "image/jpeg");
        return sign.body["key"];
    }

    // The backend must stay declared before the client: members are initialised in declaration
    // order and the client is made from the backend. Destruction runs the other way, so the client
    // goes first.
    TestBackend backend;
    testing_support::ApiClient client = backend.client();
    std::string staff;
    std::string manager;
};

TEST_F(Orders, EveryTabListsOnlyItsOwnStatuses) {
    // The following and locked tabs share one status, so status alone cannot tell them apart; the
    // locked flag checked in the loop does.
    const std::map<std::string, std::set<std::string>> tabs = {
        {"pending_accept", {"order_pending_accept"}},
        {"following", {"order_following"}},
        {"locked", {"order_following"}},
        {"pending_review", {"order_deal_pending_review", "order_invalid_source_pending_review"}},
        {"done",
         {"order_completed", "order_cancelled", "order_invalid_source",
          "order_timeout_reassigned"}},
    };
    for (const auto& [tab, statuses] : tabs) {
        const auto answer = client.get("/orders", {{"tab", tab}}, staff);
        ASSERT_TRUE(answer.ok()) << tab;
        // An empty tab would let the loop below pass without checking anything, so each tab must
        // hold at least one seeded order.
        ASSERT_FALSE(answer.body["items"].empty()) << tab;
        for (const auto& o : answer.body["items"]) {
            EXPECT_TRUE(statuses.contains(o["status"])) << tab << " " << o["status"];
            EXPECT_EQ(o["locked"], tab == "locked") << tab;
        }
    }
    // An unknown tab is refused as a bad request and not answered with an empty list. The next
    // call carries no token and must fail as not logged in, although its tab is valid.
    EXPECT_EQ(client.get("/orders", {{"tab", "bogus"}}, staff).status, 400);
    EXPECT_EQ(client.get("/orders", {{"tab", "following"}}).status, 401);
}

TEST_F(Orders, RecordsCarryTheFieldsTheClientReads) {
    const auto items = client.get("/orders", {{"tab", "pending_accept"}}, staff).body["items"];
    const auto& o = items.front();
    // Only the presence of these members is checked here; a null or empty value passes. Exact
    // values are pinned by the byte comparison in the fixture test below.
    for (const char* key : {"id",
                            "orderNo",
                            "status",
                            "statusLabel",
                            "shipperName",
                            "isReturning",
                            "contactName",
                            "contactPhone",
                            "phoneVisible",
                            "contactDialToken",
                            "cargoName",
                            "weightTons",
                            "vehicleType",
                            "vehicleLength",
                            "loadingTime",
                            "origin",
                            "dest",
                            "originAddress",
                            "destAddress",
                            "distanceKm",
                            "freightAmount",
                            "depositText",
                            "remark",
                            "deadlineAt",
                            "deadlineLabel",
                            "deadlineExpired",
                            "canAccept",
                            "canSubmitDeal",
                            "nextLogisticsAction",
                            "selfEntered",
                            "pinned",
                            "locked",
                            "staffNote",
                            "nextContactAt",
                            "dealRejectReason"}) {
        EXPECT_TRUE(o.contains(key)) << key;
    }
    EXPECT_NE(o["contactPhone"].get<std::string>().find("****"), std::string::npos);
    EXPECT_EQ(o["contactDialToken"], "") << "no number before accepting";
    // The stored column names for the token and the owner have no place in the answer under these
    // spellings; the client gets contactDialToken, which stays empty until the order is accepted.
    EXPECT_FALSE(o.contains("dialToken"));
    EXPECT_FALSE(o.contains("ownerId"));
    bool saw_expired = false;
    for (const auto& item : items) {
        // For orders waiting to be accepted the two flags must be exact opposites. The flag
        // collected here proves that the expired side of the rule was met at least once.
        EXPECT_EQ(item["canAccept"], !item["deadlineExpired"].get<bool>());
        saw_expired = saw_expired || item["deadlineExpired"].get<bool>();
    }
    EXPECT_TRUE(saw_expired) << "the seed has one order past its deadline";
}

// The list's exact bytes for two orders holding every kind of value (text to
// escape, nulls, whole and fractional numbers, a driver, a deal history with
// one of the viewer's own deals): any change to how records are written
// shows here.
TEST_F(Orders, ListAnswerBytesForAFixture) {
    auto& db = backend.context().db;
    db.run(
        "INSERT INTO orders (order_no, status, owner_id, logistics_progress, shipper_name, "
        "contact_name, contact_phone, dial_token, cargo_name, weight_tons, vehicle_type, remark, "
        "freight_amount, shipper_price, pinned, next_contact_at, driver_phone, driver_name, "
        "driver_plate, trade_channel, online_platform, platform_order_no, driver_shipper_price, "
        "driver_price, created_at, status_updated_at) VALUES ('FX0001', 'order_following', 2, "
        "'lp_delivered', '夹具货主', '张\"三''', '13912345678', 'fx-a', '钢材\\卷', 28.5, '高栏', "
        "'第一行' || char(10) || '第二行' || char(9) || char(1) || '完', 4800, 0.1, 1, "
        "'2023-11-15 10:00', '13800000000', '李四', '鲁Q12345', 'online_third', 'other', 'P-1', "
        "5000, 4700.25, 1700000000, 1700003600)");
    // This order leaves most columns out to show how missing values are written: text as "",
    // amounts and weight as null. It has no driver, so its record has no assignedDriver member at
    // all. Its deadline lies 600 seconds after its creation, in the past, which makes
    // deadlineExpired true and canAccept false.
    db.run(
        "INSERT INTO orders (order_no, status, owner_id, shipper_name, contact_name, "
        "contact_phone, dial_token, deadline_at, deadline_label, invalid_reason, is_enterprise, "
        "enterprise_name, created_at, status_updated_at) VALUES ('FX0002', "
        "'order_pending_accept', 2, '夹具货主', '王五', '139', 'fx-b', 1700000600, '接单截止', "
        "'empty_number', 1, '夹具公司', 1700000000, 1700000000)");
    // Both deals belong to the shipper named in the two orders, but only the first is the viewer's
    // own, employee 2. The second must count in the totals without its order number being listed.
    db.run(
        "INSERT INTO shipper_deals (shipper_name, employee_id, order_no, earned, at) VALUES "
        "('夹具货主', 2, 'VKFX1', 300, 1690000000), ('夹具货主', (SELECT id FROM employees WHERE "
        "username = 'manager'), 'VKFX2', 175.5, 1695000000)");
    // Ids are given out by the database, so they are looked up and spliced into the expected text.
    // The row is dereferenced unchecked, which holds only for order numbers inserted above.
    const auto id_of = [&db](const char* order_no) {
        return std::to_string(
            (*db.row("SELECT id FROM orders WHERE order_no = ?", {order_no}))["id"].get<int>());
    };
    // Shared by both records, since they name the same shipper. The average is (300 + 175.5) / 2 =
    // 237.75 and the samples run in ascending order. Only VKFX1 appears under ownDeals. The time
    // 1690000000 prints as 2023-07-22 12:26:40, which is UTC plus eight hours. The fragment ends
    // with a comma because shipperPrice follows it in sorted order.
    const std::string history =
        R"("shipperHistory":{"dealCount":2,"earnedAvg":237.75,"earnedMax":300.0,)"
        R"("earnedMin":175.5,"ownDeals":[{"at":"2023-07-22 12:26:40","earned":300.0,)"
        R"("orderNo":"VKFX1"}],"samples":[175.5,300.0]},"shipperName":"夹具货主",)";
    const std::map<std::string, std::string> expected = {
        {"following",
         R"({"items":[{"assignedDriver":{"driverPrice":4700.25,"name":"李四",)"
         R"("onlinePlatformLabel":"其他","phone":"13800000000","plate":"鲁Q12345",)"
         R"("platformOrderNo":"P-1","shipperPrice":5000.0,"tradeChannelLabel":"第三方线上"},)"
         R"("canAccept":false,"canSubmitDeal":true,"cargoName":"钢材\\卷",)"
         R"("contactDialToken":"fx-a","contactName":"张\"三'","contactPhone":"139****5678",)"
         R"("createdAt":"2023-11-15 06:13:20","deadlineAt":"","deadlineExpired":false,)"
         R"("deadlineLabel":"","dealRejectReason":"","depositText":"","dest":"",)"
         R"("destAddress":"","distanceKm":null,"driverPhone":"13800000000",)"
         R"("enterpriseName":"","freightAmount":4800.0,"id":)" +
             id_of("FX0001") +
             R"(,"invalidReasonLabel":"","invalidRemark":"","isEnterprise":false,)"
             R"("isReturning":false,"loadingTime":"","locked":false,)"
             R"("logisticsProgress":"lp_delivered","logisticsProgressLabel":"送达",)"
             R"("nextContactAt":"2023-11-15 10:00","nextLogisticsAction":"submit_deal",)"
             R"("orderNo":"FX0001","origin":"","originAddress":"","phoneVisible":false,)"
             R"("pinned":true,"remark":"第一行\n第二行\t\u0001完","selfEntered":false,)" +
             history +
             R"("shipperPrice":0.1,"staffNote":"","status":"order_following",)"
             R"("statusLabel":"跟单中","statusUpdatedAt":"2023-11-15 07:13:20",)"
             R"("vehicleLength":"","vehicleType":"高栏","weightTons":28.5}],"ok":true})"},
        {"pending_accept",
         R"({"items":[{"canAccept":false,"canSubmitDeal":false,"cargoName":"",)"
         R"("contactDialToken":"","contactName":"王五","contactPhone":"***",)"
         R"("createdAt":"2023-11-15 06:13:20","deadlineAt":"2023-11-15 06:23:20",)"
         R"("deadlineExpired":true,"deadlineLabel":"接单截止","dealRejectReason":"",)"
         R"("depositText":"","dest":"","destAddress":"","distanceKm":null,"driverPhone":"",)"
         R"("enterpriseName":"夹具公司","freightAmount":null,"id":)" +
             id_of("FX0002") +
             R"(,"invalidReasonLabel":"空号","invalidRemark":"","isEnterprise":true,)"
             R"("isReturning":false,"loadingTime":"","locked":false,"logisticsProgress":"",)"
             R"("logisticsProgressLabel":"","nextContactAt":"","nextLogisticsAction":"",)"
             R"("orderNo":"FX0002","origin":"","originAddress":"","phoneVisible":false,)"
             R"("pinned":false,"remark":"","selfEntered":false,)" +
             history +
             R"("shipperPrice":null,"staffNote":"","status":"order_pending_accept",)"
             R"("statusLabel":"待接单","statusUpdatedAt":"2023-11-15 06:13:20",)"
             R"("vehicleLength":"","vehicleType":"","weightTons":null}],"ok":true})"}};
    for (const auto& [tab, text] : expected) {
        // The search text is the start of the fixture shipper's name, so the seeded orders of the
        // same tab stay out of the answer and the expected list has exactly one item.
        const auto answer = client.get("/orders", {{"tab", tab}, {"q", "夹具"}}, staff);
        // The raw answer is opened by hand because the parsed body would have lost the original
        // member order and spacing. The method and the full path, without the query, go into
        // opening the envelope along with the key and the time.
        const auto opened = wire::open_envelope_text(backend.key(), "GET", "/api/v1/orders",
                                                     answer.raw, backend.now());
        ASSERT_TRUE(opened) << tab;
        EXPECT_EQ(opened.value().json.text, text) << tab;
        // One order's answers hold the same record as the list.
        const auto& item = answer.body["items"].front();
        // This compares parsed values, not bytes, so it proves equal content between the list and
        // the detail answer for both fixture records.
        EXPECT_EQ(
            client.get("/orders/" + std::to_string(item["id"].get<int>()), {}, staff).body["order"],
            item)
            << tab;
    }
}

TEST_F(Orders, DetailIsOnlyForTheOwnerOrTheirManager) {
    const std::int64_t id = staff_order("order_following", "lp_inquiry");
    const auto mine = client.get("/orders/" + std::to_string(id), {}, staff);
    ASSERT_TRUE(mine.ok());
    EXPECT_EQ(mine.body["order"]["id"], id);
    EXPECT_FALSE(mine.body["followUps"].empty());
    EXPECT_TRUE(client.get("/orders/" + std::to_string(id), {}, manager).ok());
    const std::string colleague = backend.login("zhangwei");
    // A colleague gets the same 404 as for the id 999999 below, so the answer does not reveal that
    // the order exists. Accepting it is refused the same way.
    EXPECT_EQ(client.get("/orders/" + std::to_string(id), {}, colleague).status, 404);
    EXPECT_EQ(
        client
            .post("/orders/" + std::to_string(id) + "/accept", nlohmann::json::object(), colleague)
            .status,
        404);
    // The manager may read the order but not mark it. As the order is already visible to them, the
    // refusal is a 403 and not a 404.
    EXPECT_EQ(
        client.post("/orders/" + std::to_string(id) + "/mark", {{"pinned", true}}, manager).status,
        403);
    EXPECT_EQ(client.get("/orders/999999", {}, staff).status, 404);
}

TEST_F(Orders, AcceptMovesToFollowingOnlyBeforeTheDeadline) {
    // The deadline must lie more than 600 seconds ahead, so it cannot run out between choosing the
    // order and accepting it.
    const std::int64_t open =
        staff_order("order_pending_accept", "", "deadline_at > strftime('%s','now') + 600");
    const auto accepted = post("/orders/" + std::to_string(open) + "/accept");
    ASSERT_TRUE(accepted.ok()) << accepted.message();
    EXPECT_EQ(accepted.body["order"]["status"], "order_following");
    EXPECT_EQ(accepted.body["order"]["logisticsProgress"], "lp_inquiry");
    EXPECT_EQ(accepted.body["order"]["nextLogisticsAction"], "assign_driver");
    EXPECT_FALSE(accepted.body["order"]["contactDialToken"].get<std::string>().empty());
    // The first acceptance moved the order out of the pending state, so a repeat is a bad request
    // even though the deadline is still open.
    EXPECT_EQ(post("/orders/" + std::to_string(open) + "/accept").status, 400) << "twice";

    const std::int64_t late =
        staff_order("order_pending_accept", "", "deadline_at < strftime('%s','now')");
    const auto refused = post("/orders/" + std::to_string(late) + "/accept");
    EXPECT_EQ(refused.status, 400);
    // Read back to show that the refused call left the status alone.
    EXPECT_EQ(order(late)["status"], "order_pending_accept");
}

TEST_F(Orders, AssignThenAdvanceOneStageAtATimeToADeal) {
    // An order without a driver phone is needed, because the first check expects advancing to be
    // refused until a driver is assigned.
    const std::int64_t id = staff_order("order_following", "lp_inquiry", "driver_phone = ''");
    const std::string base = "/orders/" + std::to_string(id);
    EXPECT_EQ(post(base + "/logistics/advance").message(), "请先配车");
    EXPECT_EQ(
        post(base + "/assign-driver", {{"phone", "12345"}, {"tradeChannel", "offline"}}).message(),
        "司机手机号不对");
    // Choosing "other" as the online platform makes its name mandatory. The refusals before the
    // valid assignment must leave the order unassigned, or the later stage checks would start from
    // the wrong place.
    EXPECT_EQ(post(base + "/assign-driver", {{"phone", "13905391234"},
                                             {"tradeChannel", "online_third"},
                                             {"onlinePlatform", "other"}})
                  .message(),
              "请填写平台名称");
    // An image key must come from a finished upload; a made-up path is refused even though the
    // image itself is optional, as the offline and valid calls show.
    EXPECT_EQ(post(base + "/assign-driver", {{"phone", "13905391234"},
                                             {"tradeChannel", "offline"},
                                             {"vehicleLicenseUrl", "uploads/x/not-mine.jpg"}})
                  .message(),
              "证件图片未上传成功，请重新上传");
    // The input is untidy on purpose of the check: the phone 139-0539-1234 must be stored as
    // 13905391234 and the name must lose its outer spaces. An empty onlinePlatformOther is fine
    // here because a known platform is given.
    const auto assigned =
        post(base + "/assign-driver", {{"phone", "139-0539-1234"},
                                       {"name", " 马国栋 "},
                                       {"plate", "鲁Q12345"},
                                       {"source", "manual"},
                                       {"tradeChannel", "online_third"},
                                       {"onlinePlatform", "manbang"},
                                       {"onlinePlatformOther", ""},
                                       {"platformOrderNo", "MB001"},
                                       {"shipperPrice", 5200},
                                       {"driverPrice", 4800},
                                       {"extraImages", nlohmann::json::object()}});
    ASSERT_TRUE(assigned.ok()) << assigned.message();
    const auto& o = assigned.body["order"];
    EXPECT_EQ(o["logisticsProgress"], "lp_driver_assigned");
    EXPECT_EQ(o["assignedDriver"]["phone"], "13905391234");
    EXPECT_EQ(o["assignedDriver"]["name"], "马国栋");
    EXPECT_EQ(o["assignedDriver"]["onlinePlatformLabel"], "运满满");
    EXPECT_EQ(o["assignedDriver"]["driverPrice"], 4800);

    // Each call moves exactly one stage on from lp_driver_assigned, so three calls reach
    // lp_delivered. ASSERT stops at the first refusal, since the later stages would then be off by
    // one.
    for (const char* stage : {"lp_loading", "lp_in_transit", "lp_delivered"}) {
        const auto advanced = post(base + "/logistics/advance");
        ASSERT_TRUE(advanced.ok()) << stage;
        EXPECT_EQ(advanced.body["order"]["logisticsProgress"], stage);
    }
    // Delivered is the last transport stage: a deal can now be submitted, a further advance is
    // refused, and the driver can no longer be changed.
    EXPECT_EQ(order(id)["canSubmitDeal"], true);
    EXPECT_EQ(post(base + "/logistics/advance").status, 400);
    EXPECT_EQ(post(base + "/assign-driver", {{"phone", "13905391234"}, {"tradeChannel", "offline"}})
                  .message(),
              "当前阶段不能配车");
}

TEST_F(Orders, DealSubmitCreatesAReviewThatTheManagerDecides) {
    // The order must not carry an earlier rejection, so that the reason found later can only come
    // from the rejection made in this test.
    const std::int64_t id =
        staff_order("order_following", "lp_delivered", "deal_reject_reason = ''");
    const std::string base = "/orders/" + std::to_string(id);
    EXPECT_EQ(post(base + "/deal/submit", {{"receiptUrl", ""}}).message(), "请上传回单");
    // The path has the look of a receipt key but was never uploaded, so its form alone does not
    // get it accepted.
    EXPECT_EQ(
        post(base + "/deal/submit", {{"receiptUrl", "uploads/deal_receipt/forged.jpg"}}).message(),
        "回单图片未上传成功，请重新上传");
    const std::string receipt = uploaded_receipt();
    const auto submitted =
        post(base + "/deal/submit", {{"receiptUrl", receipt}, {"receiptFileName", "回单.jpg"}});
    ASSERT_TRUE(submitted.ok()) << submitted.message();
    EXPECT_EQ(submitted.body["order"]["status"], "order_deal_pending_review");

    // Finds the manager's pending review by order number, as the submit answer is matched on
    // nothing else. It returns a copy, so the result outlives the response it came from. With no
    // match it returns a null value, which the callers catch with is_object().
    auto find_review = [&] {
        const auto pending = client.get("/reviews/pending", {}, manager);
        for (const auto& r : pending.body["items"]) {
            if (r["orderNo"] == submitted.body["order"]["orderNo"]) {
                return r;
            }
        }
        return nlohmann::json();
    };
    const auto review = find_review();
    ASSERT_TRUE(review.is_object());
    EXPECT_EQ(review["reviewType"], "deal");
    EXPECT_EQ(review["employeeName"], "李晓梅");
    const std::string review_path = "/reviews/" + std::to_string(review["id"].get<int>());
    EXPECT_EQ(client.get("/reviews/pending", {}, staff).status, 403);
    // A reason made only of spaces counts as missing. This refusal and the wrong type below must
    // both leave the review undecided, since the real rejection follows on the same id.
    EXPECT_EQ(
        post(review_path + "/reject", {{"type", "deal"}, {"reason", "  "}}, manager).message(),
        "请填写驳回原因");
    EXPECT_EQ(post(review_path + "/approve", {{"type", "invalid_source"}}, manager).status, 400);

    ASSERT_TRUE(
        post(review_path + "/reject", {{"type", "deal"}, {"reason", "回单看不清"}}, manager).ok());
    auto rejected = order(id);
    EXPECT_EQ(rejected["status"], "order_following");
    EXPECT_EQ(rejected["dealRejectReason"], "回单看不清");
    // The decision took the review off the pending state, so a second one finds nothing to decide
    // and gets 404.
    EXPECT_EQ(post(review_path + "/approve", {{"type", "deal"}}, manager).status, 404)
        << "decided once";

    // The receipt uploaded earlier may be used again after a rejection, and submitting anew clears
    // the old reason from the order.
    ASSERT_TRUE(post(base + "/deal/submit", {{"receiptUrl", receipt}}).ok()) << "resubmission";
    EXPECT_EQ(order(id)["dealRejectReason"], "");
    // The review is looked up again because the first one is already decided; approval has to use
    // the id of the one now pending.
    const auto again = find_review();
    ASSERT_TRUE(again.is_object());
    ASSERT_TRUE(post("/reviews/" + std::to_string(again["id"].get<int>()) + "/approve",
                     {{"type", "deal"}}, manager)
                    .ok());
    EXPECT_EQ(order(id)["status"], "order_completed");
}

TEST_F(Orders, DealAndCorrectionCanBeWithdrawn) {
    // Withdrawing puts the order back to following. The second withdrawal then has no pending deal
    // to cancel and is a bad request.
    const std::int64_t deal = staff_order("order_deal_pending_review");
    ASSERT_TRUE(post("/orders/" + std::to_string(deal) + "/deal/cancel").ok());
    EXPECT_EQ(order(deal)["status"], "order_following");
    EXPECT_EQ(post("/orders/" + std::to_string(deal) + "/deal/cancel").status, 400);

    const std::int64_t id = staff_order("order_following", "lp_inquiry");
    const std::string base = "/orders/" + std::to_string(id);
    // The reason must be one of the known codes. The refused call leaves the order in following,
    // so the valid report can be made straight after.
    EXPECT_EQ(post(base + "/invalid-source", {{"reason", "bogus"}}).message(), "请选择纠错原因");
    const auto reported =
        post(base + "/invalid-source", {{"reason", "empty_number"}, {"remark", " 空号 "}});
    ASSERT_TRUE(reported.ok());
    EXPECT_EQ(reported.body["order"]["status"], "order_invalid_source_pending_review");
    EXPECT_EQ(reported.body["order"]["invalidReasonLabel"], "空号");
    ASSERT_TRUE(post(base + "/invalid-source/cancel").ok());
    EXPECT_EQ(order(id)["status"], "order_following");
    // Withdrawing a correction must also wipe its reason, or the order would keep a label for a
    // report that no longer stands.
    EXPECT_EQ(order(id)["invalidReasonLabel"], "");
}

TEST_F(Orders, ApprovedCorrectionClosesTheOrder) {
    const std::int64_t id = staff_order("order_invalid_source_pending_review");
    // Zero stands for "not found". If no pending review belongs to the order, the checks in the
    // loop never run, and the ASSERT_GT after it stops the test before it approves a wrong path.
    std::int64_t review_id = 0;
    const auto pending = client.get("/reviews/pending", {}, manager);
    for (const auto& r : pending.body["items"]) {
        if (r["orderNo"] == order(id)["orderNo"]) {
            review_id = r["id"];
            EXPECT_EQ(r["reviewType"], "invalid_source");
            EXPECT_FALSE(r["invalidReasonLabel"].get<std::string>().empty());
        }
    }
    ASSERT_GT(review_id, 0);
    ASSERT_TRUE(post("/reviews/" + std::to_string(review_id) + "/approve",
                     {{"type", "invalid_source"}}, manager)
                    .ok());
    EXPECT_EQ(order(id)["status"], "order_invalid_source");
}

TEST_F(Orders, MarkFollowUpAndContacted) {
    const std::int64_t id = staff_order("order_following", "lp_loading");
    const std::string base = "/orders/" + std::to_string(id);
    // Each call sends a single member, so the three marks can be set independently of one another.
    // A body with none of them is refused further down.
    EXPECT_EQ(post(base + "/mark", {{"pinned", true}}).body["order"]["pinned"], true);
    EXPECT_EQ(post(base + "/mark", {{"locked", true}}).body["order"]["locked"], true);
    EXPECT_EQ(post(base + "/mark", {{"note", "货主要求上午到"}}).body["order"]["staffNote"],
              "货主要求上午到");
    EXPECT_EQ(post(base + "/mark", nlohmann::json::object()).status, 400);

    EXPECT_EQ(post(base + "/follow-up", {{"content", "   "}, {"followType", "note"}}).status, 400);
    ASSERT_TRUE(
        post(base + "/follow-up", {{"content", "司机已出发"}, {"followType", "note"}}).ok());
    const auto detail = client.get(base, {}, staff);
    // The note just added must come first in the list, ahead of any older follow-ups.
    EXPECT_EQ(detail.body["followUps"][0]["content"], "司机已出发");

    // A word, a date with month 13 and an empty string share one message, so neither a wrong form
    // nor an impossible date gets through.
    for (const char* bad : {"明天", "2026-13-01 10:00", ""}) {
        EXPECT_EQ(post(base + "/contacted", {{"nextContactAt", bad}}).message(),
                  "下次联系时间不对");
    }
    const auto contacted = post(base + "/contacted", {{"nextContactAt", "2030-01-02 09:30"}});
    ASSERT_TRUE(contacted.ok());
    // The seconds are filled in when the time is saved: 09:30 becomes 09:30:00. The fixture order
    // above, whose time was inserted directly, prints without them.
    EXPECT_EQ(contacted.body["order"]["nextContactAt"], "2030-01-02 09:30:00");
}

TEST_F(Orders, SearchFiltersAndTreatsInputAsData) {
    const auto all = client.get("/orders", {{"tab", "done"}}, staff).body["items"];
    const auto& first = all.front();
    // An order number identifies one order, so the search must narrow the tab to exactly one item.
    const auto by_no = client.get("/orders", {{"tab", "done"}, {"q", first["orderNo"]}}, staff);
    ASSERT_EQ(by_no.body["items"].size(), 1u);
    const auto by_dest = client.get("/orders", {{"tab", "done"}, {"dest", first["dest"]}}, staff);
    for (const auto& o : by_dest.body["items"]) {
        EXPECT_EQ(o["dest"], first["dest"]);
    }
    // In SQL LIKE, % and _ are wildcards and would match every row if passed through as they are.
    // The third value would do the same if it were joined into the statement. As plain text none
    // of them occurs in the seeded orders, so the lists must be empty.
    for (const char* hostile : {"%", "_", "' OR 1=1 --"}) {
        EXPECT_TRUE(
            client.get("/orders", {{"tab", "done"}, {"q", hostile}}, staff).body["items"].empty())
            << hostile;
    }
    // The seed has no self-entered order in following, which is also why the next test can expect
    // exactly one after creating its own.
    const auto self_only = client.get("/orders", {{"tab", "following"}, {"entry", "self"}}, staff);
    EXPECT_TRUE(self_only.body["items"].empty());
}

TEST_F(Orders, SelfEnteredOrderStartsInFollowing) {
    // The origin is given and only the destination is empty, which shows that one missing end is
    // enough for a refusal.
    EXPECT_EQ(
        post("/orders/self", {{"origin", "临沂"}, {"dest", ""}, {"contactPhone", "138"}}).message(),
        "请填写起点和终点");
    const auto created = post("/orders/self", {{"contactName", "赵老板"},
                                               {"contactPhone", "13812345678"},
                                               {"origin", "临沂"},
                                               {"dest", "石家庄"},
                                               {"cargoName", "钢材"},
                                               {"vehicleType", "高栏"},
                                               {"vehicleLength", "13米"},
                                               {"loadingTime", "明天上午"},
                                               {"remark", ""},
                                               {"weightTons", 30},
                                               {"freightAmount", nullptr}});
    ASSERT_TRUE(created.ok()) << created.message();
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.body["order"]["status"], "order_following");
    EXPECT_EQ(created.body["order"]["selfEntered"], true);
    // An amount sent as null must stay null and not turn into 0, so that "not given" and "free"
    // remain distinct.
    EXPECT_TRUE(created.body["order"]["freightAmount"].is_null());
    const auto mine = client.get("/orders", {{"tab", "following"}, {"entry", "self"}}, staff);
    EXPECT_EQ(mine.body["items"].size(), 1u);
}

TEST_F(Orders, NumberRevealOnlyForTheCallersAcceptedOrderAndLogsTheCall) {
    const std::int64_t id = staff_order("order_following", "lp_inquiry");
    const auto o = order(id);
    // The token comes from the order as the staff member sees it, and it is only given out there
    // once the order is accepted.
    const nlohmann::json body = {{"dialToken", o["contactDialToken"]},
                                 {"purpose", "assign"},
                                 {"party", "shipper"},
                                 {"orderId", id},
                                 {"displayName", o["contactName"]}};
    // The seed may already hold calls for this order, so the test compares counts before and after
    // instead of expecting a fixed number.
    auto calls = [&] {
        return backend.context().db.count("SELECT COUNT(*) FROM call_logs WHERE order_id = ?",
                                          {id});
    };
    const std::int64_t calls_before = calls();
    const auto revealed = post("/calls/reveal", body);
    ASSERT_TRUE(revealed.ok());
    const std::string phone = revealed.body["phone"];
    // A full number has eleven digits and no mask character, unlike the contactPhone shown in
    // lists.
    EXPECT_EQ(phone.size(), 11u);
    EXPECT_EQ(phone.find('*'), std::string::npos);
    EXPECT_EQ(calls(), calls_before + 1);

    const std::string colleague = backend.login("zhangwei");
    // The colleague sends a genuine token and order id and is still refused, so holding the token
    // is not enough. A wrong token from the rightful owner gets 404 instead.
    EXPECT_EQ(client.post("/calls/reveal", body, colleague).status, 403);
    auto wrong_token = body;
    wrong_token["dialToken"] = "dt_guess";
    EXPECT_EQ(post("/calls/reveal", wrong_token).status, 404);
}

TEST_F(Orders, DriverRecommendationsAndSearch) {
    const std::int64_t id = staff_order("order_following", "lp_inquiry");
    const auto recs =
        client.get("/orders/" + std::to_string(id) + "/driver-recommendations", {}, staff);
    ASSERT_TRUE(recs.ok());
    ASSERT_FALSE(recs.body["items"].empty());
    const auto& first = recs.body["items"][0];
    for (const char* key : {"phone", "name", "plate", "dialToken", "vehicleLength", "latestOrigin",
                            "latestDest", "matchReasons", "priorDealCount"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    EXPECT_NE(first["phone"].get<std::string>().find("****"), std::string::npos);
    // The list shows the driver's phone masked, and the full number is fetched with the token from
    // the same entry. The order id ties the reveal to the order the driver was recommended for.
    const auto driver = post("/calls/reveal", {{"dialToken", first["dialToken"]},
                                               {"purpose", "assign"},
                                               {"party", "driver"},
                                               {"orderId", id},
                                               {"displayName", first["name"]}});
    ASSERT_TRUE(driver.ok());
    EXPECT_EQ(driver.body["phone"].get<std::string>().size(), 11u);

    // A length typed without its unit matches the drivers' "9.6米" (no driver runs this route).
    const auto created = post("/orders/self", {{"contactName", "赵老板"},
                                               {"contactPhone", "13800138000"},
                                               {"origin", "青岛"},
                                               {"dest", "烟台"},
                                               {"vehicleLength", "9.6"}});
    ASSERT_TRUE(created.ok());
    const auto matched =
        client.get("/orders/" + std::to_string(created.body["order"]["id"].get<std::int64_t>()) +
                       "/driver-recommendations",
                   {}, staff);
    ASSERT_FALSE(matched.body["items"].empty());
    // The route gives no match here, so the first recommendation must owe its place to the length:
    // 9.6 typed in the order against 9.6米 stored for the driver, with the unit shown in the
    // reason.
    const auto& best = matched.body["items"][0];
    EXPECT_EQ(best["vehicleLength"], "9.6米");
    EXPECT_NE(best["matchReasons"].dump().find("车长9.6米匹配"), std::string::npos);

    const auto found = client.get("/drivers/search", {{"q", "马国栋"}}, staff);
    ASSERT_EQ(found.body["items"].size(), 1u);
    EXPECT_EQ(found.body["items"][0]["name"], "马国栋");
}

TEST_F(Orders, SlowHookHoldsMatchingRequestsBeforeTheyTouchTheStore) {
    // Returns 0 when no response arrives, which matches none of the expected codes and so shows a
    // failed connection as a failed check.
    const auto slow = [&](const std::string& body) {
        const auto res = client.http().Post("/__test/slow", body, "application/json");
        return res ? res->status : 0;
    };
    // Together with the accepted values below, these two refusals fix the range of the delay at 0
    // to 60000 milliseconds, both ends included.
    EXPECT_EQ(slow(R"({"method":"POST","path":"/orders/{id}/mark","ms":-1})"), 400);
    EXPECT_EQ(slow(R"({"method":"POST","path":"/orders/{id}/mark","ms":60001})"), 400);
    ASSERT_EQ(slow(R"({"method":"POST","path":"/orders/{id}/mark","ms":3000})"), 200);

    const std::int64_t held = staff_order("order_following", "", "locked = 0");
    // The second order must differ from the held one, so that working on it cannot affect what is
    // later read from the held order.
    const std::int64_t other =
        staff_order("order_following", "", "locked = 0 AND id <> " + std::to_string(held));
    // The held request gets a client of its own, because the main one is used from the test thread
    // in the meantime. It is declared before the futures, whose destructors wait for their
    // threads, so it outlives the calls that use it by reference.
    auto held_client = backend.client();
    // With launch::async the call runs on its own thread at once. A deferred call would not start
    // until get() and nothing would be held.
    auto lock = std::async(std::launch::async, [&] {
        return held_client.post("/orders/" + std::to_string(held) + "/mark", {{"locked", true}},
                                staff);
    });
    // Requests of another shape pass while the matching one is held, and the
    // held one has changed nothing yet.
    EXPECT_TRUE(post("/orders/" + std::to_string(other) + "/contacted",
                     {{"nextContactAt", "2030-01-02 09:30"}})
                    .ok());
    EXPECT_EQ(order(held)["locked"], false);
    // A zero wait only asks whether the call has finished. The two requests above must therefore
    // complete within the 3000 milliseconds of the hold; a much shorter delay would make this
    // check depend on timing.
    EXPECT_EQ(lock.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    // get() blocks until the hold ends, then shows that the request was delayed and not dropped:
    // it takes effect in full.
    EXPECT_EQ(lock.get().body["order"]["locked"], true);
    EXPECT_EQ(order(held)["locked"], true);

    // Cleared, the same call goes through at once.
    ASSERT_EQ(slow(R"({"method":"POST","path":"/orders/{id}/mark","ms":60000})"), 200);
    ASSERT_EQ(slow(R"({"method":"POST","path":"/orders/{id}/mark","ms":0})"), 200);
    auto unlock = std::async(std::launch::async, [&] {
        return held_client.post("/orders/" + std::to_string(held) + "/mark", {{"locked", false}},
                                staff);
    });
    // The 30 second limit lies below the 60000 milliseconds set just before the delay was cleared.
    // If setting 0 had not removed that delay, the call would still be held here and the wait
    // would time out.
    ASSERT_EQ(unlock.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(unlock.get().body["order"]["locked"], false);
}

}  // namespace
