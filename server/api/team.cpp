/*
 * Gives a manager the team's figures, the list of team members, the pool of unowned orders and the
 * means to hand one out, and clears a member's device lock. The team is the set of employees whose
 * manager_id is the caller, and the queries on employees carry that test. An order is in the pool
 * while owner_id is NULL and its status is order_pending_accept; assigning sets the owner but
 * keeps the status, so the employee still has to accept it.
 */
#include "app_context.h"
#include "families.h"
#include "notify.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// 30 * 60 = 1800 seconds. The notice sent by assign states 30 minutes in its text, so the two must
// be changed together.
constexpr std::int64_t kDispatchAcceptSeconds = std::int64_t{30} * 60;

// Inactive employees do not count, so orders cannot be assigned to them.
bool is_subordinate(store::Database& db, std::int64_t employee_id, std::int64_t manager_id) {
    return db.count("SELECT COUNT(*) FROM employees WHERE id = ? AND manager_id = ? AND active = 1",
                    {employee_id, manager_id}) > 0;
}

ApiReply team(AppContext& app, const ApiRequest& req) {
    const std::int64_t today = store::shanghai_day_start(req.now);
    const std::int64_t month =
        *store::parse_shanghai_date(store::shanghai_date(req.now).substr(0, 8) + "01");
    // Counts completed deals by the owner's manager_id alone, so deals of members who are no
    // longer active stay in the team's figures.
    auto deals_since = [&](std::int64_t since) {
        return app.db.count(
            "SELECT COUNT(*) FROM orders o JOIN employees e ON e.id = o.owner_id "
            "WHERE e.manager_id = ? AND o.status = 'order_completed' AND o.status_updated_at >= ?",
            {req.caller.id, since});
    };
    const auto members = app.db.rows(
        "SELECT e.id, e.display_name AS displayName, e.device_lock_enabled = 1 AS "
        "deviceLockEnabled, "
        "(SELECT COUNT(*) FROM orders o WHERE o.owner_id = e.id AND o.status = "
        "'order_pending_accept') AS pendingAccept, "
        "(SELECT COUNT(*) FROM orders o WHERE o.owner_id = e.id AND o.status = "
        "'order_following') AS following "
        "FROM employees e WHERE e.manager_id = ? AND e.active = 1 ORDER BY e.id",
        {req.caller.id});
    // These totals are added up from the member rows below, so they cover active members only and
    // match the sum of the listed items.
    std::int64_t pending = 0;
    std::int64_t following = 0;
    nlohmann::json items = nlohmann::json::array();
    for (auto m : members) {
        pending += m["pendingAccept"].get<std::int64_t>();
        following += m["following"].get<std::int64_t>();
        // SQL gives the comparison as 0 or 1; this makes it a JSON true or false. The == is
        // evaluated before the assignment.
        m["deviceLockEnabled"] = m["deviceLockEnabled"] == 1;
        items.push_back(std::move(m));
    }
    return http::ok({{"team",
                      {{"today", {{"dealCount", deals_since(today)}}},
                       {"month", {{"dealCount", deals_since(month)}}},
                       {"pendingAccept", pending},
                       {"following", following}}},
                     {"items", items}});
}

ApiReply subordinates(AppContext& app, const ApiRequest& req) {
    return http::ok({{"items", app.db.rows("SELECT id, display_name AS displayName FROM employees "
                                           "WHERE manager_id = ? AND active = 1 ORDER BY id",
                                           {req.caller.id})}});
}

// The pool is shared: there is no test on the caller, so all managers see the same orders, oldest
// first. The total is the number of rows returned, as there is no paging.
ApiReply pool(AppContext& app, const ApiRequest&) {
    const auto rows = app.db.rows(
        "SELECT id, order_no AS demandNo, shipper_name AS shipperName, origin, dest, "
        "freight_amount AS freightAmount FROM orders WHERE owner_id IS NULL AND "
        "status = 'order_pending_accept' ORDER BY created_at, id");
    return http::ok({{"items", rows}, {"total", rows.size()}});
}

// Checks the employee first and the order second, and writes only when both hold.
ApiReply assign(AppContext& app, const ApiRequest& req) {
    const auto demand = req.number("demandId");
    const auto employee = req.number("employeeId");
    if (!demand || !employee) {
        return http::bad_request("请选择货源和员工");
    }
    const auto demand_id = static_cast<std::int64_t>(*demand);
    const auto employee_id = static_cast<std::int64_t>(*employee);
    if (!is_subordinate(app.db, employee_id, req.caller.id)) {
        return http::bad_request("只能分配给自己的下级员工");
    }
    // Uses the same two conditions as the pool, so an order that already has an owner is answered
    // as not found.
    const auto order = app.db.row(
        "SELECT order_no AS orderNo, origin, dest FROM orders WHERE id = ? AND owner_id IS NULL "
        "AND status = 'order_pending_accept'",
        {demand_id});
    if (!order) {
        return http::not_found("货源不存在或已分配");
    }
    // Sets the accept deadline that the accept handler for orders compares with its request time.
    // Assigned at second 10000, the order can be accepted up to second 11799.
    app.db.run(
        "UPDATE orders SET owner_id = ?, deadline_at = ?, deadline_label = '接单截止', "
        "status_updated_at = ? WHERE id = ?",
        {employee_id, req.now + kDispatchAcceptSeconds, req.now, demand_id});
    notify(app.db, employee_id,
           {"order", "order_dispatch", "主管派单",
            (*order)["origin"].get<std::string>() + "→" + (*order)["dest"].get<std::string>() +
                "，请在 30 分钟内接单",
            "order", demand_id},
           req.now);
    return http::ok();
}

// Unlike is_subordinate this does not ask for an active employee, so the lock of an inactive
// member can be cleared too. An employee of another manager gets the same 404 as an unknown id.
ApiReply reset_device_lock(AppContext& app, const ApiRequest& req) {
    if (app.db.count("SELECT COUNT(*) FROM employees WHERE id = ? AND manager_id = ?",
                     {req.id_param(), req.caller.id}) == 0) {
        return http::not_found("员工不存在");
    }
    // The flag and both device fields are cleared together, so no earlier device stays on record.
    // Repeating the request changes nothing more.
    app.db.run(
        "UPDATE employees SET device_lock_enabled = 0, device_lock_device_id = '', "
        "device_lock_device_name = '' WHERE id = ?",
        {req.id_param()});
    return http::ok();
}

}  // namespace

// All routes need a manager; the {id} in the last one is the employee's, which the handler matches
// against the caller's team.
void register_team(http::Router& router) {
    using http::Access;
    router.get("/employee/team", Access::kManager, team);
    router.get("/employee/subordinates", Access::kManager, subordinates);
    router.get("/employee/dispatch/pool", Access::kManager, pool);
    router.post("/employee/dispatch/assign", Access::kManager, assign);
    router.post("/employee/subordinates/{id}/device-lock/reset", Access::kManager,
                reset_device_lock);
}

}  // namespace api
