/*
 * Handles what employees do to their own orders between assignment and deal: log a contact, add a
 * follow-up, pin, lock or annotate the order, and move its transport one stage on. The handlers
 * load the order through own_order, run their checks and only then write, so a request refused by
 * a check changes nothing. order_answer builds the reply from a fresh read, because the row loaded
 * at the start dates from before the writes.
 */
#include "app_context.h"
#include "families.h"
#include "order_access.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// Both limits count bytes, not characters: at three UTF-8 bytes per Chinese character, 2000 bytes
// hold 666 of them.
constexpr std::size_t kMaxFollowUpBytes = 2000;
constexpr std::size_t kMaxNoteBytes = 2000;

ApiReply contacted(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    if (order.value()["status"] != "order_following") {
        return http::bad_request("只有跟单中的订单可以标记联系");
    }
    const auto at = store::parse_shanghai_date_time(req.trimmed("nextContactAt"));
    if (!at) {
        return http::bad_request("下次联系时间不对");
    }
    // The parsed time is formatted again, so the column gets one uniform format rather than the
    // text the client typed.
    const std::string text = store::shanghai_date_time(*at);
    app.db.run("UPDATE orders SET next_contact_at = ? WHERE id = ?", {text, req.id_param()});
    // The column keeps the whole string; the log entry takes its first 16 bytes.
    add_order_follow_up(app.db, req.id_param(), req.caller.id,
                        "已联系货主，下次联系 " + text.substr(0, 16), "contacted", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply follow_up(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const std::string content = req.trimmed("content");
    if (content.empty()) {
        return http::bad_request("请填写跟进内容");
    }
    if (content.size() > kMaxFollowUpBytes) {
        return http::bad_request("跟进内容太长");
    }
    std::string type = req.trimmed("followType");
    if (type.empty()) {
        type = "note";
    }
    add_order_follow_up(app.db, req.id_param(), req.caller.id, content, type, req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply mark(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const auto pinned = req.flag("pinned");
    const auto locked = req.flag("locked");
    // An empty string counts as a note, so sending one clears the stored text. Fields that are
    // absent keep their stored values.
    const bool has_note = req.body.contains("note") && req.body["note"].is_string();
    if (!pinned && !locked && !has_note) {
        return http::bad_request("没有要修改的内容");
    }
    // Pinning and locking need an order in follow-up; a note on its own may be saved in any
    // status.
    if ((pinned || locked) && order.value()["status"] != "order_following") {
        return http::bad_request("只有跟单中的订单可以置顶或锁单");
    }
    if (has_note && req.text("note").size() > kMaxNoteBytes) {
        return http::bad_request("备注太长");
    }
    if (pinned) {
        app.db.run("UPDATE orders SET pinned = ? WHERE id = ?", {*pinned, req.id_param()});
    }
    if (locked) {
        app.db.run("UPDATE orders SET locked = ? WHERE id = ?", {*locked, req.id_param()});
    }
    if (has_note) {
        app.db.run("UPDATE orders SET staff_note = ? WHERE id = ?",
                   {req.text("note"), req.id_param()});
    }
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply advance(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const auto& row = order.value();
    if (row["status"] != "order_following") {
        return http::bad_request("只有跟单中的订单可以推进物流");
    }
    // The current stage comes from the stored row, not from the request, so a client cannot skip a
    // stage. One call moves one step: lp_driver_assigned, lp_loading, lp_in_transit, lp_delivered.
    const std::string progress = row["logisticsProgress"].get<std::string>();
    std::string next;
    std::string note;
    if (progress == "lp_driver_assigned") {
        next = "lp_loading";
        note = "司机已到场装货";
    } else if (progress == "lp_loading") {
        next = "lp_in_transit";
        note = "已发车";
    } else if (progress == "lp_in_transit") {
        next = "lp_delivered";
        note = "货物已送达";
    } else if (progress == "lp_delivered") {
        return http::bad_request("货物已送达，请提交成交");
    } else {
        return http::bad_request("请先配车");
    }
    // Clearing deadline_at together with the stage means that the order no longer reads as expired
    // in OrderWriter::append.
    app.db.run(
        "UPDATE orders SET logistics_progress = ?, deadline_at = NULL, deadline_label = '' "
        "WHERE id = ?",
        {next, req.id_param()});
    add_order_follow_up(app.db, req.id_param(), req.caller.id, note, "logistics", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

}  // namespace

void register_order_actions(http::Router& router) {
    using http::Access;
    router.post("/orders/{id}/contacted", Access::kSignedIn, contacted);
    router.post("/orders/{id}/follow-up", Access::kSignedIn, follow_up);
    router.post("/orders/{id}/mark", Access::kSignedIn, mark);
    router.post("/orders/{id}/logistics/advance", Access::kSignedIn, advance);
}

}  // namespace api
