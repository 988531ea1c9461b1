/*
 * Builds the employee data sent to clients: the profile with its permissions, the device lock
 * state and the number of orders awaiting acceptance. Each function does its own lookup by
 * employee id and changes nothing.
 */
#include "employee_view.h"

namespace api {
namespace {

// Any group other than "manager" gets the basic three permissions, so a new group type starts with
// the smaller set.
nlohmann::json permissions_for(const std::string& group_type) {
    if (group_type == "manager") {
        return {"orders", "contacts", "leads", "reviews", "team", "dispatch"};
    }
    return {"orders", "contacts", "leads"};
}

}  // namespace

nlohmann::json employee_json(store::Database& db, std::int64_t employee_id) {
    auto row = db.row(
        "SELECT id, username, display_name AS displayName, group_type AS groupType, "
        "work_status AS workStatus, work_phone AS workPhone, manager_id AS managerId "
        "FROM employees WHERE id = ?",
        {employee_id});
    // An unknown id gives an empty object, not null, so callers must expect the keys to be
    // missing.
    if (!row) {
        return nlohmann::json::object();
    }
    const std::string group = (*row)["groupType"].get<std::string>();
    (*row)["isManager"] = group == "manager";
    (*row)["permissions"] = permissions_for(group);
    return *row;
}

nlohmann::json device_lock_json(store::Database& db, std::int64_t employee_id,
                                const std::string& device_id) {
    const auto row = db.row(
        "SELECT device_lock_enabled AS enabled, device_lock_device_id AS deviceId, "
        "device_lock_device_name AS deviceName FROM employees WHERE id = ?",
        {employee_id});
    if (!row || (*row)["enabled"] != 1) {
        return {{"enabled", false}, {"deviceName", ""}, {"thisDevice", false}};
    }
    // The empty check matters: a client that sends no device id must not count as the locked
    // device when the stored id is empty too.
    return {{"enabled", true},
            {"deviceName", (*row)["deviceName"]},
            {"thisDevice", !device_id.empty() && (*row)["deviceId"] == device_id}};
}

std::int64_t pending_accept_count(store::Database& db, std::int64_t employee_id) {
    return db.count(
        "SELECT COUNT(*) FROM orders WHERE owner_id = ? AND status = 'order_pending_accept'",
        {employee_id});
}

}  // namespace api
