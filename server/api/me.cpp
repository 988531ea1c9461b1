#include "app_context.h"
#include "employee_view.h"
#include "families.h"
#include "todos.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

ApiReply badges(AppContext& app, const ApiRequest& req) {
    const std::int64_t unread = app.db.count(
        "SELECT COUNT(*) FROM notifications WHERE employee_id = ? AND is_read = 0 AND deleted = 0",
        {req.caller.id});
    // A notice counts while no mark row exists for this employee on this device, so it can be seen
    // on one computer and unseen on another. With 3 unread notifications and 2 such notices,
    // messageBadge is 5.
    const std::int64_t unseen_notices = app.db.count(
        "SELECT COUNT(*) FROM notices n WHERE NOT EXISTS (SELECT 1 FROM notice_marks m WHERE "
        "m.notice_id = n.id AND m.employee_id = ? AND m.device_id = ?)",
        {req.caller.id, req.device_id});
    const TodoSummary todos = collect_todos(app.db, req.caller, req.now);
    return http::ok({{"messageBadge", unread + unseen_notices},
                     {"unreadNotifications", unread},
                     {"workbenchBadge", todos.total()},
                     {"pendingAcceptCount", pending_accept_count(app.db, req.caller.id)}});
}

ApiReply work_status(AppContext& app, const ApiRequest& req) {
    const std::string status = req.trimmed("workStatus");
    // Only these two exact values reach the table; an empty or misspelt status is refused before
    // the update.
    if (status != "accepting" && status != "resting") {
        return http::bad_request("工作状态不对");
    }
    app.db.run("UPDATE employees SET work_status = ? WHERE id = ?", {status, req.caller.id});
    return http::ok({{"workStatus", status}});
}

ApiReply todos(AppContext& app, const ApiRequest& req) {
    const TodoSummary todos = collect_todos(app.db, req.caller, req.now);
    return http::ok({{"items", todos.items},
                     {"leadBadge", todos.lead_count},
                     {"contactBadge", todos.contact_count},
                     {"leadCount", todos.lead_count},
                     {"contactCount", todos.contact_count},
                     {"otherCount", todos.other_count}});
}

}  // namespace

void register_me(http::Router& router) {
    using http::Access;
    router.get("/me/badges", Access::kSignedIn, badges);
    router.post("/me/work-status", Access::kSignedIn, work_status);
    router.get("/me/todos", Access::kSignedIn, todos);
}

}  // namespace api
