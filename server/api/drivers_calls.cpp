/*
 * Finds drivers for an order and hands out real phone numbers one at a time. Search returns masked
 * phones together with a dial token; reveal takes such a token, or the one stored on the order for
 * its shipper side, and answers with the full number. Before that it checks the order and records
 * the call.
 */
#include "app_context.h"
#include "families.h"
#include "order_view.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::int64_t kMaxSearchResults = 20;

ApiReply search(AppContext& app, const ApiRequest& req) {
    const std::string q = http::first_chars(http::trim(req.query_text("q")), 32);
    const auto rows = app.db.rows(
        "SELECT name, phone, plate, dial_token AS dialToken FROM drivers WHERE "
        "(?1 = '' OR name LIKE ?2 ESCAPE '\\' OR plate LIKE ?2 ESCAPE '\\' OR "
        "phone LIKE ?2 ESCAPE '\\') "
        "ORDER BY (latest_origin = ?3) + (latest_dest = ?4) + "
        "(replace(vehicle_length, '米', '') = replace(?5, '米', '')) DESC, id "
        "LIMIT ?6",
        {q, like_anywhere(q), req.query_text("origin"), req.query_text("dest"),
         req.query_text("vehicleLength"), kMaxSearchResults});
    nlohmann::json items = nlohmann::json::array();
    for (auto row : rows) {
        // Masked before leaving the server; the full number is given only by reveal.
        row["phone"] = mask_phone(row["phone"].get<std::string>());
        items.push_back(std::move(row));
    }
    return http::ok({{"items", items}});
}

// Exchanges a dial token for the real number, only on the caller's own order,
// and writes the call log.
ApiReply reveal(AppContext& app, const ApiRequest& req) {
    const std::string token = req.trimmed("dialToken");
    const std::string party = req.trimmed("party");
    const auto order_id = req.number("orderId");
    if (token.empty() || !order_id) {
        return http::bad_request("缺少号码凭证");
    }
    const auto order = app.db.row(
        "SELECT id, owner_id AS ownerId, status, contact_phone AS phone, dial_token AS token, "
        "contact_name AS contactName, shipper_name AS shipperName FROM orders WHERE id = ?",
        {static_cast<std::int64_t>(*order_id)});
    if (!order) {
        return http::not_found("订单不存在");
    }
    // Owning the order is not enough: while it waits for acceptance its numbers stay closed, even
    // to its owner.
    if ((*order)["ownerId"] != req.caller.id || (*order)["status"] == "order_pending_accept") {
        return http::refuse(403, "只能查看自己已接订单的号码");
    }
    std::string phone;
    std::string name = req.trimmed("displayName");
    // A driver's token is looked up among all drivers, so one found by search can be called before
    // being assigned. For any other party the token must equal the order's own.
    if (party == "driver") {
        const auto driver =
            app.db.row("SELECT phone, name FROM drivers WHERE dial_token = ?", {token});
        if (!driver) {
            return http::not_found("号码不存在");
        }
        phone = (*driver)["phone"].get<std::string>();
        // A display name sent by the client wins; the stored name only fills a blank.
        if (name.empty()) {
            name = (*driver)["name"].get<std::string>();
        }
    } else {
        if ((*order)["token"] != token) {
            return http::not_found("号码不存在");
        }
        phone = (*order)["phone"].get<std::string>();
        if (name.empty()) {
            name = (*order)["contactName"].get<std::string>();
        }
    }
    std::string purpose = req.trimmed("purpose");
    if (purpose.empty()) {
        purpose = "assign";
    }
    app.db.run(
        "INSERT INTO call_logs (employee_id, party, display_name, phone, order_id, purpose, "
        "created_at) VALUES (?,?,?,?,?,?,?)",
        {req.caller.id, party == "driver" ? "driver" : "shipper", name, phone,
         (*order)["id"].get<std::int64_t>(), purpose, req.now});
    // The log id comes from the insert just above, so no other insert may come between them.
    return http::ok({{"phone", phone}, {"callLogId", app.db.last_insert_id()}});
}

}  // namespace

void register_drivers_and_calls(http::Router& router) {
    using http::Access;
    router.get("/drivers/search", Access::kSignedIn, search);
    router.post("/calls/reveal", Access::kSignedIn, reveal);
}

}  // namespace api
