/*
 * Serves notifications, notices, call logs and the work phone number. A notification belongs to
 * one employee and carries its read and deleted flags in its own row; notices are shared, so their
 * flags live in notice_marks, per notice, employee and device. Deleting and hiding set a flag and
 * remove no row. Lists turn stored 0 and 1 into booleans and times into Shanghai text. Call lists
 * carry masked numbers, and redial gives the full one for the caller's own calls.
 */
#include <algorithm>
#include <charconv>
#include <map>

#include "app_context.h"
#include "families.h"
#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::int64_t kDefaultLimit = 80;
constexpr std::int64_t kMaxLimit = 500;

// The whole text has to be a number of at least 1. Empty text, 20x, 0 and a value too big for 64
// bits all give the fallback, while 900 is cut to 500.
std::int64_t limit_of(const ApiRequest& req, std::int64_t fallback) {
    const std::string text = req.query_text("limit");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) {
        return fallback;
    }
    return std::min(value, kMaxLimit);
}

std::string category_label(const std::string& category) {
    static const std::map<std::string, std::string> labels = {
        {"order_dispatch", "派单"},       {"order_reassigned", "改派"},
        {"deal_approved", "审批结果"},    {"deal_rejected", "审批结果"},
        {"invalid_approved", "审批结果"}, {"invalid_rejected", "审批结果"},
        {"shipper_reclaim", "线索回收"},  {"review_pending", "待审批"},
        {"security", "账号安全"},         {"team_report", "团队"}};
    const auto it = labels.find(category);
    // A category without an entry still gets a general label, so its notifications show up all the
    // same.
    return it == labels.end() ? "提醒" : it->second;
}

ApiReply notifications(AppContext& app, const ApiRequest& req) {
    auto rows = app.db.rows(
        "SELECT id, title, content AS body, category, kind, ref_type AS refType, "
        "order_id AS refId, is_read AS isRead, created_at AS at FROM notifications "
        "WHERE employee_id = ? AND deleted = 0 ORDER BY created_at DESC, id DESC LIMIT ?",
        {req.caller.id, limit_of(req, kDefaultLimit)});
    nlohmann::json items = nlohmann::json::array();
    for (auto& row : rows) {
        row["categoryLabel"] = category_label(row["category"].get<std::string>());
        row["isRead"] = row["isRead"] == 1;
        if (row["refId"].is_null()) {
            row["refId"] = 0;
        }
        row["createdAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row.erase("at");
        items.push_back(std::move(row));
    }
    return http::ok({{"items", std::move(items)}});
}

// A missing, deleted or foreign notification changes no row, and all three get the same answer.
// Reading one twice still succeeds, since the condition does not look at is_read.
ApiReply read_one(AppContext& app, const ApiRequest& req) {
    if (app.db.run("UPDATE notifications SET is_read = 1 WHERE id = ? AND employee_id = ? AND "
                   "deleted = 0",
                   {req.id_param(), req.caller.id}) == 0) {
        return http::not_found("通知不存在");
    }
    return http::ok();
}

// A second delete answers not found, because the first one made deleted = 0 false.
ApiReply delete_one(AppContext& app, const ApiRequest& req) {
    if (app.db.run("UPDATE notifications SET deleted = 1 WHERE id = ? AND employee_id = ? AND "
                   "deleted = 0",
                   {req.id_param(), req.caller.id}) == 0) {
        return http::not_found("通知不存在");
    }
    return http::ok();
}

ApiReply read_all(AppContext& app, const ApiRequest& req) {
    app.db.run("UPDATE notifications SET is_read = 1 WHERE employee_id = ?", {req.caller.id});
    return http::ok();
}

ApiReply clear(AppContext& app, const ApiRequest& req) {
    app.db.run("UPDATE notifications SET deleted = 1 WHERE employee_id = ?", {req.caller.id});
    return http::ok();
}

std::string device_of(const ApiRequest& req) {
    const std::string from_body = req.trimmed("deviceId");
    return from_body.empty() ? req.device_id : from_body;
}

// Seen and hidden are kept per employee and computer.
ApiReply notices(AppContext& app, const ApiRequest& req) {
    // Employee and device are tested in the join, not in WHERE, so a notice without a mark stays
    // in the result with null mark columns: seen comes out as 0 and COALESCE reads hidden as 0. In
    // WHERE, those tests would drop every unmarked notice.
    const auto rows = app.db.rows(
        "SELECT n.id, n.kind, n.title, n.content AS body, n.author_name AS authorName, "
        "n.created_at AS at, m.notice_id IS NOT NULL AS seen FROM notices n "
        "LEFT JOIN notice_marks m ON m.notice_id = n.id AND m.employee_id = ? AND m.device_id = ? "
        "WHERE COALESCE(m.hidden, 0) = 0 ORDER BY n.created_at DESC, n.id DESC",
        {req.caller.id, req.device_id});
    nlohmann::json items = nlohmann::json::array();
    for (auto row : rows) {
        row["seen"] = row["seen"] == 1;
        row["publishedAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row.erase("at");
        items.push_back(std::move(row));
    }
    return http::ok({{"items", items}});
}

// Reading and hiding share this path: the mere existence of the row means seen, and `hide` only
// sets its extra flag. Without a device there is no computer to keep the mark for, so that is
// refused.
ApiReply mark_notice(AppContext& app, const ApiRequest& req, bool hide) {
    const auto id = req.number("id");
    if (!id || app.db.count("SELECT COUNT(*) FROM notices WHERE id = ?",
                            {static_cast<std::int64_t>(*id)}) == 0) {
        return http::not_found("公告不存在");
    }
    const std::string device = device_of(req);
    if (device.empty()) {
        return http::bad_request("缺少设备信息");
    }
    // MAX keeps a notice hidden once it was: reading it again gives MAX(1, 0) = 1. Hiding one that
    // was only read gives MAX(0, 1) = 1.
    app.db.run(
        "INSERT INTO notice_marks (notice_id, employee_id, device_id, hidden) VALUES (?,?,?,?) "
        "ON CONFLICT(notice_id, employee_id, device_id) DO UPDATE SET hidden = MAX(hidden, "
        "excluded.hidden)",
        {static_cast<std::int64_t>(*id), req.caller.id, device, hide});
    return http::ok();
}

ApiReply read_notice(AppContext& app, const ApiRequest& req) {
    return mark_notice(app, req, false);
}
ApiReply hide_notice(AppContext& app, const ApiRequest& req) { return mark_notice(app, req, true); }

ApiReply call_logs(AppContext& app, const ApiRequest& req) {
    // Team scope needs both the manager flag and the query value. Anyone else asking for it is not
    // refused but gets their own calls, since the manager_id branch stays off.
    const bool team = req.caller.is_manager && req.query_text("scope") == "team";
    const auto rows = app.db.rows(
        "SELECT c.id, c.party, c.phone, c.display_name AS displayName, c.employee_id AS "
        "employeeId, e.display_name AS employeeName, c.created_at AS at, c.order_id AS orderId, "
        "o.order_no AS orderNo, o.origin, o.dest, o.owner_id AS ownerId FROM call_logs c "
        "JOIN employees e ON e.id = c.employee_id LEFT JOIN orders o ON o.id = c.order_id "
        "WHERE c.employee_id = ?1 OR (?2 = 1 AND e.manager_id = ?1) "
        "ORDER BY c.created_at DESC, c.id DESC LIMIT ?3",
        {req.caller.id, team, limit_of(req, 200)});
    nlohmann::json items = nlohmann::json::array();
    for (auto row : rows) {
        const bool mine = row["employeeId"] == req.caller.id;
        row["phoneMasked"] = mask_phone(row["phone"].get<std::string>());
        row["createdAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row["canRedial"] = mine;
        // Has to come before the null orderId becomes 0 below; 0 is not null, so a call without an
        // order could then look openable.
        row["canOpen"] = !row["orderId"].is_null() && (mine || req.caller.is_manager);
        if (row["orderId"].is_null()) {
            row["orderId"] = 0;
        }
        for (const char* key : {"orderNo", "origin", "dest"}) {
            if (row[key].is_null()) {
                row[key] = "";
            }
        }
        // Erased last, because the lines above still read them. The full phone number has to go,
        // or masking it would be pointless.
        for (const char* internal : {"phone", "at", "ownerId", "employeeId"}) {
            row.erase(internal);
        }
        items.push_back(std::move(row));
    }
    return http::ok({{"items", items}});
}

// Manager or not, only own calls can be redialled, which matches canRedial in the list.
ApiReply redial(AppContext& app, const ApiRequest& req) {
    const auto row = app.db.row("SELECT phone, employee_id AS owner FROM call_logs WHERE id = ?",
                                {req.id_param()});
    if (!row) {
        return http::not_found("通话记录不存在");
    }
    if ((*row)["owner"] != req.caller.id) {
        return http::refuse(403, "只能回拨自己的通话");
    }
    return http::ok({{"phone", (*row)["phone"]}});
}

ApiReply work_phone(AppContext& app, const ApiRequest& req) {
    const auto row =
        app.db.row("SELECT work_phone AS phone FROM employees WHERE id = ?", {req.caller.id});
    return http::ok({{"phone", row ? (*row)["phone"] : nlohmann::json("")}});
}

ApiReply save_work_phone(AppContext& app, const ApiRequest& req) {
    // Length is checked on the digits alone, so separators do not count. An empty number passes
    // and clears the stored one; otherwise 7 to 12 digits are needed.
    const std::string phone = http::digits_of(req.text("phone"));
    if (!phone.empty() && (phone.size() < 7 || phone.size() > 12)) {
        return http::bad_request("工作手机号不对");
    }
    app.db.run("UPDATE employees SET work_phone = ? WHERE id = ?", {phone, req.caller.id});
    return http::ok({{"phone", phone}});
}

}  // namespace

// The routes ask only for a signed-in caller. Ownership and the manager flag are checked in the
// handlers and their SQL, so a new route needs such a check of its own.
void register_messages(http::Router& router) {
    using http::Access;
    router.get("/notifications", Access::kSignedIn, notifications);
    router.post("/notifications/read-all", Access::kSignedIn, read_all);
    router.post("/notifications/clear", Access::kSignedIn, clear);
    router.post("/notifications/{id}/read", Access::kSignedIn, read_one);
    router.post("/notifications/{id}/delete", Access::kSignedIn, delete_one);
    router.get("/notices", Access::kSignedIn, notices);
    router.post("/notices/read", Access::kSignedIn, read_notice);
    router.post("/notices/hide", Access::kSignedIn, hide_notice);
    router.get("/calls/logs", Access::kSignedIn, call_logs);
    router.post("/calls/logs/{id}/redial", Access::kSignedIn, redial);
    router.get("/calls/work-phone", Access::kSignedIn, work_phone);
    router.post("/calls/work-phone", Access::kSignedIn, save_work_phone);
}

}  // namespace api
