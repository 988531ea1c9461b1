/*
 * Carries out the end-to-end suite's hooks, which put the application into a known state or read a
 * counter from it. The text after the prefix names the hook, the JSON body carries its arguments,
 * and the pair returned is the HTTP status and answer body. The slow hook works on its own rule
 * alone; the others run under the database lock, taken once and held until the function returns. A
 * name or method that matches no branch falls through to 404.
 */
#include "test_hooks.h"

#include <chrono>

#include "api/lead_view.h"
#include "app_context.h"
#include "json_bounded.h"
#include "sessions.h"
#include "store/seed.h"
#include "store/shanghai_time.h"

namespace http {
namespace {

// A missing member and one of another type both read as an empty string, so a hook sees bad
// arguments as absent ones.
std::string body_text(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool body_flag(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

// Long enough for any scenario, short enough that a slip cannot hang a worker.
constexpr std::int64_t kLongestHoldMs = 60000;

}  // namespace

std::pair<int, nlohmann::json> run_test_hook(AppContext& app, const std::string& method,
                                             const std::string& path,
                                             const std::string& body_text_in, std::int64_t now) {
    // The path must begin with the prefix, since its length is cut off unchecked.
    const std::string name = path.substr(std::string_view(kTestHookPrefix).size());
    // Hooks without arguments may be called with no body at all.
    const auto body =
        wire::parse_json(body_text_in.empty() ? std::string_view("{}") : body_text_in);
    if (body.is_discarded() || !body.is_object()) {
        return {400, {{"ok", false}, {"message", "bad json"}}};
    }
    // Handled before the database lock is taken: SlowRule has its own mutex, so a rule can be set
    // while another request holds the store.
    if (method == "POST" && name == "slow") {
        const auto ms = body.find("ms");
        // The type is checked before get, and both ends are allowed: 0 clears the rule and 60000
        // is the longest hold.
        if (ms == body.end() || !ms->is_number_integer() || ms->get<std::int64_t>() < 0 ||
            ms->get<std::int64_t>() > kLongestHoldMs) {
            return {400, {{"ok", false}, {"message", "ms must be 0 to 60000"}}};
        }
        app.slow_rule.set(body_text(body, "method"), body_text(body, "path"),
                          std::chrono::milliseconds(ms->get<std::int64_t>()));
        return {200, {{"ok", true}}};
    }
    // Held across all the statements of a hook, so that other users of the lock cannot slip in
    // between a lookup and the write based on it, or between an insert and last_insert_id.
    auto guard = app.db.lock();
    if (method == "GET" && name == "login-calls") {
        return {200, {{"ok", true}, {"count", app.login_calls.load()}}};
    }
    if (method == "POST" && name == "revoke-sessions") {
        const auto employee = app.db.row("SELECT id FROM employees WHERE username = ?",
                                         {body_text(body, "username")});
        if (!employee) {
            return {404, {{"ok", false}, {"message", "unknown username"}}};
        }
        const int revoked = revoke_sessions(app.db, (*employee)["id"].get<std::int64_t>());
        return {200, {{"ok", true}, {"revoked", revoked}}};
    }
    if (method == "POST" && name == "notices") {
        const std::string title = body_text(body, "title");
        if (title.empty()) {
            return {400, {{"ok", false}, {"message", "title required"}}};
        }
        std::string content = body_text(body, "content");
        // Content is optional and falls back to the title.
        if (content.empty()) {
            content = title;
        }
        app.db.run("INSERT INTO notices (title, content, created_at) VALUES (?,?,?)",
                   {title, content, now});
        return {201, {{"ok", true}, {"id", app.db.last_insert_id()}}};
    }
    if (method == "POST" && name == "quiet-start") {
        // Scenarios about other screens start with no start-up popup: no
        // announcements, no lead about to return, no booked lead due today.
        if (!body_flag(body, "keepAnnouncements")) {
            app.db.run("DELETE FROM notice_marks");
            app.db.run("DELETE FROM notices");
        }
        // The two flags are independent: this one leaves the leads alone, whether or not the
        // announcements were deleted above.
        if (body_flag(body, "keepLeadPopups")) {
            return {200, {{"ok", true}}};
        }
        // Moves each lead that falls within the window by one whole window. With a window of W, a
        // time in (now, now + W] lands in (now + W, now + 2W], just outside the range tested here.
        app.db.run(
            "UPDATE leads SET reclaim_at = reclaim_at + ? WHERE state = 'followed' AND "
            "reclaim_at > ? AND reclaim_at <= ?",
            {api::kReturningWindowSeconds, now, now + api::kReturningWindowSeconds});
        // Start of the next day in Shanghai. If it is 15:00 on 2 June there, this is 00:00 on 3
        // June, and the leads below are moved to 10:00 that day.
        const std::int64_t tomorrow = store::shanghai_day_start(now) + 86400;
        // Catches contacts from earlier days as well as today's, because only the upper bound is
        // tested. The comparison is between texts, so both sides must have the same 16-character
        // form; an empty text means no contact is set and stays so.
        app.db.run(
            "UPDATE leads SET next_contact_at = ? WHERE result = 'booked' AND "
            "next_contact_at <> '' AND next_contact_at < ?",
            {store::shanghai_date_time(tomorrow + std::int64_t{10} * 3600).substr(0, 16),
             store::shanghai_date_time(tomorrow).substr(0, 16)});
        return {200, {{"ok", true}}};
    }
    if (method == "POST" && name == "busy-employee") {
        const auto employee = app.db.row("SELECT id FROM employees WHERE username = ?",
                                         {body_text(body, "username")});
        if (!employee) {
            return {404, {{"ok", false}, {"message", "unknown username"}}};
        }
        store::seed_busy_employee(app.db, (*employee)["id"].get<std::int64_t>());
        return {200, {{"ok", true}}};
    }
    // Each call adds another notification, and the title and content may be empty.
    if (method == "POST" && name == "order-notification") {
        // A notification pointing at the employee's first own order.
        const auto order = app.db.row(
            "SELECT o.id, o.order_no AS orderNo, e.id AS employee FROM orders o JOIN employees e "
            "ON e.id = o.owner_id WHERE e.username = ? ORDER BY o.id LIMIT 1",
            {body_text(body, "username")});
        if (!order) {
            return {404, {{"ok", false}, {"message", "no order for that username"}}};
        }
        app.db.run(
            "INSERT INTO notifications (employee_id, kind, category, title, content, ref_type, "
            "order_id, created_at) VALUES (?, 'todo', 'order_dispatch', ?, ?, 'order', ?, ?)",
            {(*order)["employee"].get<std::int64_t>(), body_text(body, "title"),
             body_text(body, "content"), (*order)["id"].get<std::int64_t>(), now});
        return {201, {{"ok", true}, {"orderId", (*order)["id"]}, {"orderNo", (*order)["orderNo"]}}};
    }
    return {404, {{"ok", false}, {"message", "unknown hook"}}};
}

}  // namespace http
