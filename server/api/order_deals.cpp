/*
 * Sends an order to review and takes it back, for two cases: a finished deal and a wrong cargo
 * source. Submitting moves the order from order_following to the matching pending status, saves
 * the details on the order, opens a review and logs a follow-up. Cancelling reverses this by
 * restoring order_following and cancelling the pending review of that type. The order's status and
 * its review row are separate records, so a change to one path has to keep both in step.
 */
#include "app_context.h"
#include "families.h"
#include "order_access.h"
#include "order_view.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// Counted in bytes: 600 hold 200 Chinese characters in UTF-8.
constexpr std::size_t kMaxRemarkBytes = 600;

std::string route_of(const nlohmann::json& row) {
    return row["origin"].get<std::string>() + "→" + row["dest"].get<std::string>();
}

void open_review(store::Database& db, const nlohmann::json& row, const std::string& type,
                 const std::string& summary, const std::string& reason, const std::string& remark,
                 std::int64_t employee_id, std::int64_t now) {
    // The insert does not name the state column, so a new review starts with the table's default.
    // close_pending_reviews finds it only while that state is 'pending'.
    db.run(
        "INSERT INTO reviews (order_id, review_type, employee_id, summary, invalid_reason, "
        "invalid_remark, created_at) VALUES (?,?,?,?,?,?,?)",
        {row["id"].get<std::int64_t>(), type, employee_id, summary, reason, remark, now});
}

void close_pending_reviews(store::Database& db, std::int64_t order_id, const std::string& type,
                           std::int64_t now) {
    // Limited to pending reviews of one type, so reviews already decided keep their state and
    // decided_at.
    db.run(
        "UPDATE reviews SET state = 'cancelled', decided_at = ? WHERE order_id = ? AND "
        "review_type = ? AND state = 'pending'",
        {now, order_id, type});
}

ApiReply submit_deal(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const auto& row = order.value();
    // A reject reason still stored on the order marks a second attempt. Such an order may be
    // submitted again even when its logistics stage is not lp_delivered.
    const bool resubmission = !row["dealRejectReason"].get<std::string>().empty();
    if (row["status"] != "order_following" ||
        (row["logisticsProgress"] != "lp_delivered" && !resubmission)) {
        return http::bad_request("货物送达后才能提交成交");
    }
    const std::string receipt = req.trimmed("receiptUrl");
    if (receipt.empty()) {
        return http::bad_request("请上传回单");
    }
    // The receipt must be the caller's own upload and already hold data, otherwise the reviewer
    // would be sent a key without a picture.
    if (app.db.count("SELECT COUNT(*) FROM uploads WHERE key = ? AND employee_id = ? AND "
                     "data IS NOT NULL",
                     {receipt, req.caller.id}) == 0) {
        return http::bad_request("回单图片未上传成功，请重新上传");
    }
    set_order_status(app.db, req.id_param(), "order_deal_pending_review", req.now);
    // Clearing the reject reason ends the resubmission state. `row` and `resubmission` were read
    // before this update, so the summary below can still mention it.
    app.db.run(
        "UPDATE orders SET receipt_key = ?, receipt_file_name = ?, deal_reject_reason = '' "
        "WHERE id = ?",
        {receipt, req.trimmed("receiptFileName"), req.id_param()});
    std::string summary = route_of(row) + " · " + row["cargoName"].get<std::string>();
    if (resubmission) {
        summary += " · 重新提交";
    }
    open_review(app.db, row, "deal", summary, "", "", req.caller.id, req.now);
    add_order_follow_up(app.db, req.id_param(), req.caller.id, "提交成交，等待主管审核", "deal",
                        req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply cancel_deal(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    if (order.value()["status"] != "order_deal_pending_review") {
        return http::bad_request("订单不在成交审核中");
    }
    // The logistics stage is left alone, so an order at lp_delivered can be submitted again
    // straight away.
    set_order_status(app.db, req.id_param(), "order_following", req.now);
    close_pending_reviews(app.db, req.id_param(), "deal", req.now);
    add_order_follow_up(app.db, req.id_param(), req.caller.id, "撤回成交", "deal", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply report_invalid(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const auto& row = order.value();
    if (row["status"] != "order_following") {
        return http::bad_request("只有跟单中的订单可以纠错");
    }
    const std::string reason = req.trimmed("reason");
    // The label lookup doubles as validation: an unknown or empty code gives an empty label and is
    // refused.
    const std::string label = invalid_reason_label(reason);
    if (label.empty()) {
        return http::bad_request("请选择纠错原因");
    }
    const std::string remark = req.trimmed("remark");
    if (remark.size() > kMaxRemarkBytes) {
        return http::bad_request("补充说明太长");
    }
    set_order_status(app.db, req.id_param(), "order_invalid_source_pending_review", req.now);
    app.db.run("UPDATE orders SET invalid_reason = ?, invalid_remark = ? WHERE id = ?",
               {reason, remark, req.id_param()});
    // The summary carries the readable label, while the review also stores the bare code in
    // invalid_reason.
    open_review(app.db, row, "invalid_source", route_of(row) + " · " + label, reason, remark,
                req.caller.id, req.now);
    add_order_follow_up(app.db, req.id_param(), req.caller.id, "提交纠错：" + label, "invalid",
                        req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply cancel_invalid(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    if (order.value()["status"] != "order_invalid_source_pending_review") {
        return http::bad_request("订单不在纠错审核中");
    }
    set_order_status(app.db, req.id_param(), "order_following", req.now);
    // The reason and remark are wiped as well, otherwise the order would go on showing them after
    // its return to follow-up.
    app.db.run("UPDATE orders SET invalid_reason = '', invalid_remark = '' WHERE id = ?",
               {req.id_param()});
    close_pending_reviews(app.db, req.id_param(), "invalid_source", req.now);
    // Logged under the same type as the report, so both entries carry "invalid".
    add_order_follow_up(app.db, req.id_param(), req.caller.id, "撤回纠错", "invalid", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

}  // namespace

// Signing in is all the routes check; the handlers refuse other people's orders through own_order.
void register_order_deals(http::Router& router) {
    using http::Access;
    router.post("/orders/{id}/deal/submit", Access::kSignedIn, submit_deal);
    router.post("/orders/{id}/deal/cancel", Access::kSignedIn, cancel_deal);
    router.post("/orders/{id}/invalid-source", Access::kSignedIn, report_invalid);
    router.post("/orders/{id}/invalid-source/cancel", Access::kSignedIn, cancel_invalid);
}

}  // namespace api
