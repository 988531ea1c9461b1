/*
 * Serves the address book itself: listing, creating, editing and deleting contacts, along with
 * their follow-ups, dialling and related orders. Handlers for an existing contact first load it
 * through reachable_contact and answer not found when that yields nothing, so access is decided in
 * one place. They then work with the id from the loaded row. A changed phone number is not written
 * to the contact but queued in contact_phone_changes, where the detail view reads it and
 * cancel_phone_change can withdraw it.
 */
#include "app_context.h"
#include "contact_view.h"
#include "families.h"
#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// Counted in bytes, not characters: with Chinese text at three bytes each in UTF-8, 2000 bytes
// hold 666 characters.
constexpr std::size_t kMaxTextBytes = 2000;

std::int64_t body_id(const ApiRequest& req, const char* name = "id") {
    const auto id = req.number(name);
    return id ? static_cast<std::int64_t>(*id) : 0;
}

// Expects the output of phone_digits, since it checks only the length: "5550100" passes with 7
// digits, and a string of 13 fails.
bool valid_phone(const std::string& digits) { return digits.size() >= 7 && digits.size() <= 12; }

nlohmann::json follow_ups(store::Database& db, std::int64_t contact_id) {
    nlohmann::json out = nlohmann::json::array();
    // The id breaks ties, so two notes written in the same second still come out newest first.
    for (const auto& f : db.rows("SELECT id, content, created_at AS at FROM contact_follow_ups "
                                 "WHERE contact_id = ? ORDER BY created_at DESC, id DESC",
                                 {contact_id})) {
        out.push_back({{"id", f["id"]},
                       {"content", f["content"]},
                       {"createdAt", store::shanghai_date_time(f["at"].get<std::int64_t>())}});
    }
    return out;
}

ApiReply list(AppContext& app, const ApiRequest& req) {
    // Anything other than "driver", a missing value included, lists owners; create is stricter and
    // refuses an unknown kind.
    const std::string kind = req.query_text("kind") == "driver" ? "driver" : "owner";
    // Both conditions are needed: a manager sees only their own contacts until they ask for the
    // team, and scope=team from anyone else has no effect.
    const bool team = req.caller.is_manager && req.query_text("scope") == "team";
    const std::string q = http::first_chars(http::trim(req.query_text("q")), 32);
    const std::string digits = phone_digits(q);
    // Numbered parameters let one value serve several tests. An empty ?4 switches the text filter
    // off. ?6 guards the phone test, so a search without digits, such as a name, is not matched
    // against phone numbers; "555-01" is searched as typed in name, plate and note, and as "55501"
    // in phone.
    auto rows = app.db.rows(
        std::string("SELECT ") + kContactColumns +
            " FROM contacts c JOIN employees e ON e.id = c.owner_employee_id "
            "WHERE c.deleted = 0 AND c.kind = ?1 AND (c.owner_employee_id = ?2 OR "
            "(?3 = 1 AND e.manager_id = ?2)) AND (?4 = '' OR c.name LIKE ?5 ESCAPE '\\' OR "
            "c.plate LIKE ?5 ESCAPE '\\' OR c.note LIKE ?5 ESCAPE '\\' OR "
            "(?6 <> '' AND c.phone LIKE ?7 ESCAPE '\\')) "
            "ORDER BY c.created_at DESC, c.id DESC",
        {kind, req.caller.id, team, q, like_anywhere(q), digits, like_anywhere(digits)});
    nlohmann::json items = nlohmann::json::array();
    for (auto& row : rows) {
        items.push_back(contact_json(std::move(row), req.now));
    }
    return http::ok({{"items", std::move(items)}});
}

ApiReply create(AppContext& app, const ApiRequest& req) {
    const std::string kind = req.trimmed("kind");
    const std::string name = req.trimmed("name");
    const std::string phone = phone_digits(req.text("phone"));
    if (kind != "owner" && kind != "driver") {
        return http::bad_request("联系人类型不对");
    }
    if (name.empty()) {
        return http::bad_request("请填写姓名");
    }
    if (!valid_phone(phone)) {
        return http::bad_request("请填写正确的手机号");
    }
    if (req.text("note").size() > kMaxTextBytes) {
        return http::bad_request("备注太长");
    }
    // The same number may exist once as owner and once as driver, and under different employees;
    // only a live contact with the same employee, kind and phone blocks the insert. A deleted one
    // does not, so the number can be entered again.
    if (app.db.count("SELECT COUNT(*) FROM contacts WHERE owner_employee_id = ? AND kind = ? AND "
                     "phone = ? AND deleted = 0",
                     {req.caller.id, kind, phone}) > 0) {
        return http::bad_request("通讯录里已有这个号码");
    }
    app.db.run(
        "INSERT INTO contacts (kind, name, phone, plate, note, owner_employee_id, intake, "
        "created_at) VALUES (?,?,?,?,?,?, 'self', ?)",
        {kind, name, phone, kind == "driver" ? req.trimmed("plate") : "", req.trimmed("note"),
         req.caller.id, req.now});
    // The new id has to be read before any other insert. The lookup is dereferenced without a test
    // because the row was just stored under the caller's own id; storing it under another employee
    // would break that.
    const auto row = reachable_contact(app.db, app.db.last_insert_id(), req.caller);
    return http::created({{"item", contact_json(*row, req.now)}});
}

ApiReply detail(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    const std::int64_t id = (*row)["id"];
    nlohmann::json answer = {{"item", contact_json(*row, req.now)},
                             {"followUps", follow_ups(app.db, id)}};
    // Shows only the latest change that is pending or rejected. Withdrawn ones are left out, so
    // cancelling a request removes it from this answer.
    if (const auto change = app.db.row(
            "SELECT status, old_phone AS oldPhone, new_phone AS newPhone, review_note AS "
            "reviewNote FROM contact_phone_changes WHERE contact_id = ? AND status IN "
            "('pending', 'rejected') ORDER BY created_at DESC, id DESC LIMIT 1",
            {id})) {
        answer["phoneChange"] = *change;
    }
    nlohmann::json appointments = nlohmann::json::array();
    for (auto a : app.db.rows("SELECT id, purpose, scheduled_at AS scheduledAt, note FROM "
                              "contact_appointments WHERE contact_id = ? AND cancelled = 0 "
                              "ORDER BY scheduled_at",
                              {id})) {
        // The raw purpose stays in the record beside its label; "talk" takes the last branch, as
        // would any value other than the two tested.
        const std::string purpose = a["purpose"];
        a["purposeLabel"] = purpose == "ship"     ? "预约发货"
                            : purpose == "depart" ? "预约出车"
                                                  : "预约沟通";
        appointments.push_back(std::move(a));
    }
    answer["appointments"] = appointments;
    return http::ok(std::move(answer));
}

ApiReply update(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    const std::int64_t id = (*row)["id"];
    const std::string name = req.trimmed("name");
    const std::string phone = phone_digits(req.text("phone"));
    if (name.empty()) {
        return http::bad_request("请填写姓名");
    }
    if (!valid_phone(phone)) {
        return http::bad_request("请填写正确的手机号");
    }
    if (req.trimmed("note").size() > kMaxTextBytes) {
        return http::bad_request("备注太长");
    }
    // Compares digits with the stored phone, so retyping the same number with spaces or dashes is
    // no change when the stored one is plain digits.
    const bool phone_changed = phone != (*row)["phone"].get<std::string>();
    // Refuses before anything is written, so name and note edits sent along are not saved either.
    // Sending the current number instead lets those edits through while a change is pending.
    if (phone_changed && (*row)["phonePending"] == 1) {
        return http::bad_request("已有一个新号码在审核中，请先撤回");
    }
    // The phone is left out on purpose of this statement: the old number stays in use for dialling
    // and searching while the new one waits. An owner's plate is always cleared to empty.
    app.db.run(
        "UPDATE contacts SET name = ?, plate = ?, note = ? WHERE id = ?",
        {name, (*row)["kind"] == "driver" ? req.trimmed("plate") : "", req.trimmed("note"), id});
    // A new number is a new person to call; it waits for review.
    if (phone_changed) {
        app.db.run(
            "INSERT INTO contact_phone_changes (contact_id, old_phone, new_phone, status, "
            "created_at) VALUES (?,?,?, 'pending', ?)",
            {id, (*row)["phone"].get<std::string>(), phone, req.now});
    }
    // Loaded again so that the item reflects the update and the newly queued change; row still
    // holds the values from before. The outer phonePending says whether this request queued a
    // change, while the one inside item says whether any is waiting.
    const auto fresh = reachable_contact(app.db, id, req.caller);
    return http::ok({{"item", contact_json(*fresh, req.now)},
                     {"phonePending", phone_changed},
                     {"message", phone_changed ? "已保存，新号码待审核" : "已保存"}});
}

ApiReply cancel_phone_change(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    // The order of the two tests matters: the update runs only when the contact was found, since
    // it reads the id from that row. Zero changed rows means nothing was pending and gets the same
    // answer.
    if (!row || app.db.run("UPDATE contact_phone_changes SET status = 'cancelled' WHERE "
                           "contact_id = ? AND status = 'pending'",
                           {(*row)["id"].get<std::int64_t>()}) == 0) {
        return http::not_found("没有待审核的号码修改");
    }
    return http::ok();
}

ApiReply dial(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    // The call is logged before the number is returned. The log copies name and phone, so later
    // edits to the contact do not alter the entry. Its party column says "shipper" where the
    // contact's kind is "owner".
    app.db.run(
        "INSERT INTO call_logs (employee_id, party, display_name, phone, contact_id, "
        "purpose, created_at) VALUES (?,?,?,?,?, 'contact', ?)",
        {req.caller.id, (*row)["kind"] == "driver" ? "driver" : "shipper",
         (*row)["name"].get<std::string>(), (*row)["phone"].get<std::string>(),
         (*row)["id"].get<std::int64_t>(), req.now});
    return http::ok({{"phone", (*row)["phone"]}});
}

ApiReply related_orders(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    nlohmann::json items = nlohmann::json::array();
    for (auto o :
         app.db.rows("SELECT id, order_no AS orderNo, status, origin, dest, shipper_name "
                     "AS shipperName FROM orders WHERE owner_id = ? AND (contact_phone = ?2 "
                     "OR driver_phone = ?2) ORDER BY created_at DESC",
                     {req.caller.id, (*row)["phone"].get<std::string>()})) {
        o["statusLabel"] = status_label(o["status"].get<std::string>());
        o.erase("status");
        items.push_back(std::move(o));
    }
    return http::ok({{"items", items}});
}

ApiReply remove(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    // Only marks the row, so follow-ups, calls and appointments keep a valid contact id. Queries
    // on contacts must test deleted = 0 themselves.
    app.db.run("UPDATE contacts SET deleted = 1 WHERE id = ?", {(*row)["id"].get<std::int64_t>()});
    return http::ok();
}

ApiReply add_follow_up(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    const std::string content = req.trimmed("content");
    if (content.empty()) {
        return http::bad_request("请填写跟进内容");
    }
    if (content.size() > kMaxTextBytes) {
        return http::bad_request("跟进内容太长");
    }
    const std::int64_t id = (*row)["id"];
    // Records the caller as the writer, who may be the manager rather than the contact's owner.
    app.db.run(
        "INSERT INTO contact_follow_ups (contact_id, employee_id, content, created_at) "
        "VALUES (?,?,?,?)",
        {id, req.caller.id, content, req.now});
    return http::ok({{"followUps", follow_ups(app.db, id)}});
}

}  // namespace

// Also mounts the routes for appointments, transfers and saving from orders, so the caller needs
// only this one call.
void register_contacts(http::Router& router) {
    using http::Access;
    router.get("/contacts", Access::kSignedIn, list);
    router.post("/contacts", Access::kSignedIn, create);
    router.post("/contacts/detail", Access::kSignedIn, detail);
    router.post("/contacts/update", Access::kSignedIn, update);
    router.post("/contacts/phone-change/cancel", Access::kSignedIn, cancel_phone_change);
    router.post("/contacts/dial", Access::kSignedIn, dial);
    router.post("/contacts/related-orders", Access::kSignedIn, related_orders);
    router.post("/contacts/delete", Access::kSignedIn, remove);
    router.post("/contacts/follow-ups", Access::kSignedIn, add_follow_up);
    register_contact_moves(router);
}

}  // namespace api
