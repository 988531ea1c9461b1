/*
 * Answers the HTTP requests that list, show, accept and enter orders, and registers their routes.
 * Each handler takes the caller and the time from the request, works on app.db and returns an
 * ApiReply. An accepted order and one entered by hand both start work in order_following with
 * progress lp_inquiry and a deadline two hours ahead, so a change to that starting state belongs
 * in both paths. The two handlers that write make their checks before the first write, so a
 * refused request leaves the orders table as it was.
 */
#include <array>

#include "app_context.h"
#include "families.h"
#include "order_access.h"
#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// Accepting and self entry both add this to the request time to set deadline_at: 2 * 3600 = 7200
// seconds.
constexpr std::int64_t kMatchingWindowSeconds = std::int64_t{2} * 3600;
constexpr std::size_t kMaxSearchChars = 64;

// The returned text is pasted straight into the SQL, so it has to stay a fixed literal and must
// not contain the tab value itself. An unknown or empty tab gives nullopt, which list turns into a
// bad request. Tabs "following" and "locked" split one status by the locked flag.
std::optional<std::string> tab_condition(const std::string& tab) {
    if (tab == "pending_accept") {
        return "o.status = 'order_pending_accept'";
    }
    if (tab == "following") {
        return "o.status = 'order_following' AND o.locked = 0";
    }
    if (tab == "locked") {
        return "o.status = 'order_following' AND o.locked = 1";
    }
    if (tab == "pending_review") {
        return "o.status IN ('order_deal_pending_review', 'order_invalid_source_pending_review')";
    }
    if (tab == "done") {
        return "o.status IN ('order_completed', 'order_cancelled', 'order_invalid_source', "
               "'order_timeout_reassigned')";
    }
    return std::nullopt;
}

// Builds one SELECT step by step: owner and tab first, then whichever filters the query carries,
// joined with AND. Client text reaches the statement only as bound parameters.
ApiReply list(AppContext& app, const ApiRequest& req) {
    const auto condition = tab_condition(req.query_text("tab"));
    if (!condition) {
        return http::bad_request("订单分类不对");
    }
    std::string sql = std::string("SELECT ") + kOrderColumns +
                      " FROM orders o WHERE o.owner_id = ?1 AND " + *condition;
    // Sits at index 0 and so binds to ?1, the owner test above; filters must be appended after it.
    std::vector<store::SqlValue> params{req.caller.id};
    // Binds a value and returns its placeholder. The size after the push is the 1-based number, so
    // the first filter gets "?2". Numbered placeholders let one bound pattern serve several
    // columns.
    auto next_param = [&params](store::SqlValue value) {
        params.push_back(std::move(value));
        return "?" + std::to_string(params.size());
    };

    // One search box: digits search the phone, the text searches the rest.
    const std::string phone = http::digits_of(req.query_text("phone"));
    const std::string q = http::first_chars(http::trim(req.query_text("q")), kMaxSearchChars);
    std::string search;
    // Fewer than three digits are ignored, as they would match too many phones. With both phone
    // and q given, an order matching either one is listed.
    if (phone.size() >= 3) {
        search = "o.contact_phone LIKE " + next_param(like_anywhere(phone)) + " ESCAPE '\\'";
    }
    if (!q.empty()) {
        const std::string p = next_param(like_anywhere(q)) + " ESCAPE '\\'";
        search += (search.empty() ? "" : " OR ") + std::string("o.order_no LIKE ") + p +
                  " OR o.shipper_name LIKE " + p + " OR o.contact_name LIKE " + p +
                  " OR o.cargo_name LIKE " + p + " OR o.origin LIKE " + p + " OR o.dest LIKE " + p;
    }
    if (!search.empty()) {
        // The brackets are needed because AND binds tighter than OR: without them a match on a
        // later column would skip the owner and tab conditions.
        sql += " AND (" + search + ")";
    }
    const std::string dest = http::first_chars(http::trim(req.query_text("dest")), kMaxSearchChars);
    if (!dest.empty()) {
        const std::string p = next_param(like_anywhere(dest)) + " ESCAPE '\\'";
        sql += " AND (o.dest LIKE " + p + " OR o.dest_address LIKE " + p + ")";
    }
    if (const auto from = store::parse_shanghai_date(req.query_text("from"))) {
        sql += " AND o.created_at >= " + next_param(*from);
    }
    if (const auto to = store::parse_shanghai_date(req.query_text("to"))) {
        // The end date is included: the bound is the start of the following day, compared with <.
        // With from and to on the same date, the list covers that whole day.
        sql += " AND o.created_at < " + next_param(*to + 86400);
    }
    if (req.query_text("entry") == "self") {
        sql += " AND o.self_entered = 1";
    }
    // Orders waiting to be accepted come with the nearest deadline first, the other tabs with the
    // latest status change first. The id settles ties so that the order is stable.
    sql += req.query_text("tab") == "pending_accept"
               ? " ORDER BY o.deadline_at, o.id"
               : " ORDER BY o.status_updated_at DESC, o.id DESC";
    return order_list_answer(app.db, sql, params, req.caller.id, req.now);
}

ApiReply detail(AppContext& app, const ApiRequest& req) {
    // An order the caller may not see gets the same 404 as one that does not exist, and its
    // follow-ups are not read.
    auto order = visible_order_json(app.db, req.id_param(), req.caller, req.now);
    if (!order) {
        return http::not_found("订单不存在");
    }
    const auto follow_ups = app.db.rows(
        "SELECT id, content, follow_type AS followType, created_at AS at FROM order_follow_ups "
        "WHERE order_id = ? ORDER BY created_at DESC, id DESC",
        {req.id_param()});
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : follow_ups) {
        list.push_back({{"id", f["id"]},
                        {"content", f["content"]},
                        {"followType", f["followType"]},
                        {"createdAt", store::shanghai_date_time(f["at"].get<std::int64_t>())}});
    }
    return http::ok({{"order", std::move(*order)}, {"followUps", std::move(list)}});
}

// Moves the caller's own pending order to order_following and replaces the accept deadline with
// the matching one.
ApiReply accept(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    if (order.value()["status"] != "order_pending_accept") {
        return http::bad_request("订单已不在待接单状态");
    }
    const auto& deadline = order.value()["deadlineAtUnix"];
    // A deadline equal to the current second already counts as passed. A null deadline is not a
    // number, so such an order can be accepted at any time.
    if (deadline.is_number() && deadline.get<std::int64_t>() <= req.now) {
        return http::bad_request("已超过接单时限，订单将改派");
    }
    set_order_status(app.db, req.id_param(), "order_following", req.now);
    app.db.run(
        "UPDATE orders SET logistics_progress = 'lp_inquiry', deadline_at = ?, "
        "deadline_label = '配车截止' WHERE id = ?",
        {req.now + kMatchingWindowSeconds, req.id_param()});
    add_order_follow_up(app.db, req.id_param(), req.caller.id, "已接单", "system", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

std::optional<std::string> random_token() {
    // 12 bytes is a multiple of three, so base64 gives 16 characters without "=" padding, and the
    // token is 19 characters long with its prefix.
    std::array<std::uint8_t, 12> raw{};
    if (!wire::random_bytes(raw.data(), raw.size())) {
        return std::nullopt;
    }
    return "dt_" + wire::base64_encode(raw.data(), raw.size());
}

// Enters an order that belongs to the caller from the start and skips the pending state, so accept
// is not needed for it.
ApiReply create_self(AppContext& app, const ApiRequest& req) {
    const std::string origin = req.trimmed("origin");
    const std::string dest = req.trimmed("dest");
    const std::string phone = http::digits_of(req.text("contactPhone"));
    if (origin.empty() || dest.empty()) {
        return http::bad_request("请填写起点和终点");
    }
    // Counts digits only, since separators were stripped above: "138-0000-0000" has 11 and passes.
    if (phone.size() < 7 || phone.size() > 12) {
        return http::bad_request("请填写正确的联系电话");
    }
    const auto weight = req.number("weightTons");
    const auto freight = req.number("freightAmount");
    // Both numbers are optional; a missing one passes, and zero is allowed.
    if ((weight && *weight < 0) || (freight && *freight < 0)) {
        return http::bad_request("重量和运费不能为负数");
    }
    const auto token = random_token();
    // Without random bytes the request ends here, before anything is inserted.
    if (!token) {
        return http::refuse(500, "录入失败，请稍后再试");
    }
    const std::string contact = req.trimmed("contactName");
    const std::int64_t seq = app.db.count("SELECT COUNT(*) FROM orders WHERE self_entered = 1") + 1;
    // The three cuts take year, month and day out of a YYYY-MM-DD date, so 2025-03-09 becomes
    // 20250309.
    const std::string order_no = "VK" + store::shanghai_date(req.now).substr(0, 4) +
                                 store::shanghai_date(req.now).substr(5, 2) +
                                 store::shanghai_date(req.now).substr(8, 2) + "S" +
                                 std::to_string(1000 + seq);
    // An empty contact name is replaced by a general label in shipper_name only; contact_name
    // keeps the empty text. Values must stay in column order, with the literals for status,
    // progress, self_entered and deadline_label skipped.
    app.db.run(
        "INSERT INTO orders (order_no, status, owner_id, logistics_progress, shipper_name, "
        "contact_name, contact_phone, dial_token, cargo_name, weight_tons, vehicle_type, "
        "vehicle_length, loading_time, origin, dest, freight_amount, remark, self_entered, "
        "deadline_at, deadline_label, created_at, status_updated_at) VALUES "
        "(?, 'order_following', ?, 'lp_inquiry', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
        "'配车截止', ?, ?)",
        {order_no, req.caller.id, contact.empty() ? std::string("散户货主") : contact, contact,
         phone, *token, req.trimmed("cargoName"), weight, req.trimmed("vehicleType"),
         req.trimmed("vehicleLength"), req.trimmed("loadingTime"), origin, dest, freight,
         req.trimmed("remark"), req.now + kMatchingWindowSeconds, req.now, req.now});
    // Read directly after the INSERT, because a later insert on this connection would change it.
    const std::int64_t id = app.db.last_insert_id();
    add_order_follow_up(app.db, id, req.caller.id, "录入订单", "system", req.now);
    auto answer = order_answer(app.db, id, req.caller, req.now);
    answer.status = 201;
    return answer;
}

}  // namespace

// Access here only demands a signed-in caller; which orders that caller may reach is decided
// inside the handlers. The last three calls add further order routes to the same router.
void register_orders(http::Router& router) {
    using http::Access;
    router.get("/orders", Access::kSignedIn, list);
    router.post("/orders/self", Access::kSignedIn, create_self);
    router.get("/orders/{id}", Access::kSignedIn, detail);
    router.post("/orders/{id}/accept", Access::kSignedIn, accept);
    register_order_actions(router);
    register_order_deals(router);
    register_order_assignment(router);
}

}  // namespace api
