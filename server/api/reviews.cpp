/*
 * Lets a manager see the pending reviews of their own team and approve or reject them. Both
 * decisions take the same path: team_review loads the review, check_type compares the type, decide
 * closes it, and then the order's status, the notice to the employee and the follow-up entry come
 * after. A review is either of type "deal" or is handled as a request to close the order as an
 * invalid source. The order facts used along the way come from the one row read at the start.
 */
#include "app_context.h"
#include "families.h"
#include "notify.h"
#include "order_access.h"
#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// A pending review of one of the caller's team members.
std::optional<nlohmann::json> team_review(store::Database& db, std::int64_t review_id,
                                          std::int64_t manager_id) {
    // The state and manager tests are part of the lookup, so a review that is already decided,
    // belongs to another team or does not exist gives no row, and the callers answer 404 to all
    // three. The order's prices come along for approve to work out the earnings.
    return db.row(
        "SELECT r.id, r.order_id AS orderId, r.review_type AS reviewType, "
        "r.employee_id AS employeeId, o.order_no AS orderNo, o.shipper_name AS shipperName, "
        "o.driver_shipper_price AS shipperPrice, o.driver_price AS driverPrice "
        "FROM reviews r JOIN employees e ON e.id = r.employee_id "
        "JOIN orders o ON o.id = r.order_id "
        "WHERE r.id = ? AND r.state = 'pending' AND e.manager_id = ?",
        {review_id, manager_id});
}

// Lists the waiting reviews with the oldest first, and the id settles equal times.
ApiReply pending(AppContext& app, const ApiRequest& req) {
    const auto rows = app.db.rows(
        "SELECT r.id, r.order_id AS orderId, o.order_no AS orderNo, o.status AS status, "
        "r.review_type AS reviewType, e.display_name AS employeeName, "
        "o.shipper_name AS shipperName, r.summary, r.created_at AS at, "
        "r.invalid_reason AS reason, r.invalid_remark AS invalidRemark "
        "FROM reviews r JOIN employees e ON e.id = r.employee_id "
        "JOIN orders o ON o.id = r.order_id "
        "WHERE r.state = 'pending' AND e.manager_id = ? ORDER BY r.created_at, r.id",
        {req.caller.id});
    nlohmann::json items = nlohmann::json::array();
    for (auto row : rows) {
        // get<std::string> throws on null, so status and invalid_reason must hold text for deal
        // reviews too, where an empty reason is fine.
        row["statusLabel"] = status_label(row["status"].get<std::string>());
        row["statusUpdatedAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row["invalidReasonLabel"] = invalid_reason_label(row["reason"].get<std::string>());
        // These raw columns were only selected to build the labels and the time above, so they are
        // dropped from the answer.
        for (const char* internal : {"status", "at", "reason"}) {
            row.erase(internal);
        }
        items.push_back(std::move(row));
    }
    return http::ok({{"items", items}});
}

// The client sends back the type it showed the manager. If that differs from the stored one, the
// decision was made on an outdated screen and is refused; nullopt means go on.
std::optional<ApiReply> check_type(const nlohmann::json& review, const ApiRequest& req) {
    if (req.trimmed("type") != review["reviewType"].get<std::string>()) {
        return http::bad_request("审批类型与申请不符，请刷新后再试");
    }
    return std::nullopt;
}

// Closes the review and records who decided and when. Once the state is no longer 'pending',
// team_review stops finding it, so a repeated request gets a 404.
void decide(store::Database& db, const nlohmann::json& review, const std::string& state,
            const std::string& reason, const ApiRequest& req) {
    db.run(
        "UPDATE reviews SET state = ?, reject_reason = ?, decided_by = ?, decided_at = ? "
        "WHERE id = ?",
        {state, reason, req.caller.id, req.now, review["id"].get<std::int64_t>()});
}

// Completes the order for a deal review, or closes it as an invalid source for the other kind.
ApiReply approve(AppContext& app, const ApiRequest& req) {
    const auto review = team_review(app.db, req.id_param(), req.caller.id);
    if (!review) {
        return http::not_found("审批不存在或已处理");
    }
    if (auto refused = check_type(*review, req)) {
        return *refused;
    }
    const std::int64_t order_id = (*review)["orderId"].get<std::int64_t>();
    const std::int64_t employee_id = (*review)["employeeId"].get<std::int64_t>();
    const std::string order_no = (*review)["orderNo"].get<std::string>();
    decide(app.db, *review, "approved", "", req);
    if ((*review)["reviewType"] == "deal") {
        set_order_status(app.db, order_id, "order_completed", req.now);
        const auto& shipper_price = (*review)["shipperPrice"];
        const auto& driver_price = (*review)["driverPrice"];
        // Earnings are the shipper's price less the driver's, for example 5000 - 4600 = 400. If
        // either price is null the deal is still recorded, with 0.
        const double earned = shipper_price.is_number() && driver_price.is_number()
                                  ? shipper_price.get<double>() - driver_price.get<double>()
                                  : 0.0;
        // Only approved deals add a row here; the other branch leaves shipper_deals alone.
        app.db.run(
            "INSERT INTO shipper_deals (shipper_name, employee_id, order_no, earned, at) "
            "VALUES (?,?,?,?,?)",
            {(*review)["shipperName"].get<std::string>(), employee_id, order_no, earned, req.now});
        notify(app.db, employee_id,
               {"order", "deal_approved", "成交审核通过", "订单 " + order_no + " 的成交已通过审核",
                "order", order_id},
               req.now);
    } else {
        set_order_status(app.db, order_id, "order_invalid_source", req.now);
        notify(app.db, employee_id,
               {"order", "invalid_approved", "纠错审核通过",
                "订单 " + order_no + " 已按无效货源关闭", "order", order_id},
               req.now);
    }
    add_order_follow_up(app.db, order_id, req.caller.id, "主管审核通过", "review", req.now);
    return http::ok();
}

// Sends the order back to order_following, whichever type the review has, so that the employee can
// carry on with it.
ApiReply reject(AppContext& app, const ApiRequest& req) {
    const auto review = team_review(app.db, req.id_param(), req.caller.id);
    if (!review) {
        return http::not_found("审批不存在或已处理");
    }
    if (auto refused = check_type(*review, req)) {
        return *refused;
    }
    const std::string reason = http::trim(req.text("reason"));
    // A reason of spaces only is empty after trimming. This is tested before decide, so the review
    // stays pending and the manager can try again.
    if (reason.empty()) {
        return http::bad_request("请填写驳回原因");
    }
    const std::int64_t order_id = (*review)["orderId"].get<std::int64_t>();
    const std::int64_t employee_id = (*review)["employeeId"].get<std::int64_t>();
    const std::string order_no = (*review)["orderNo"].get<std::string>();
    decide(app.db, *review, "rejected", reason, req);
    set_order_status(app.db, order_id, "order_following", req.now);
    if ((*review)["reviewType"] == "deal") {
        // Keeps the reason on the order itself as well as on the review, the notice and the
        // follow-up entry.
        app.db.run("UPDATE orders SET deal_reject_reason = ? WHERE id = ?", {reason, order_id});
        notify(app.db, employee_id,
               {"order", "deal_rejected", "成交被驳回",
                "订单 " + order_no + " 的成交被驳回：" + reason, "order", order_id},
               req.now);
    } else {
        // The correction did not stand, so the order loses its reason code and remark. The
        // manager's reason is not stored on the order in this case.
        app.db.run("UPDATE orders SET invalid_reason = '', invalid_remark = '' WHERE id = ?",
                   {order_id});
        notify(app.db, employee_id,
               {"order", "invalid_rejected", "纠错被驳回",
                "订单 " + order_no + " 的纠错被驳回：" + reason, "order", order_id},
               req.now);
    }
    add_order_follow_up(app.db, order_id, req.caller.id, "主管驳回：" + reason, "review", req.now);
    return http::ok();
}

}  // namespace

// kManager admits any manager; that a review belongs to the caller's team is checked by the
// e.manager_id test in the queries.
void register_reviews(http::Router& router) {
    using http::Access;
    router.get("/reviews/pending", Access::kManager, pending);
    router.post("/reviews/{id}/approve", Access::kManager, approve);
    router.post("/reviews/{id}/reject", Access::kManager, reject);
}

}  // namespace api
