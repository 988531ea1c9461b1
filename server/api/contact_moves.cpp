/*
 * Covers what happens to a contact beyond editing it: booking appointments, handing it to a
 * colleague, and saving one from an order. Handlers that act on one contact load it through
 * reachable_contact, so a contact outside the caller's reach gets the same not-found answer as one
 * that does not exist. The transfers also check the employees table for the people involved.
 * Preview and save both get the other side of the order from party_of, so they accept and refuse
 * the same orders.
 */
#include "app_context.h"
#include "contact_view.h"
#include "families.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// An absent number becomes 0, which goes into the query like any other id. The handlers' own
// no-match branches answer for it, so there is no separate missing-id reply.
std::int64_t body_id(const ApiRequest& req, const char* name) {
    const auto id = req.number(name);
    return id ? static_cast<std::int64_t>(*id) : 0;
}

ApiReply book(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req, "id"), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    const std::string purpose = req.trimmed("purpose");
    if (purpose != "talk" && purpose != "ship" && purpose != "depart") {
        return http::bad_request("预约类型不对");
    }
    const auto at = store::parse_shanghai_date_time(req.trimmed("scheduledAt"));
    if (!at) {
        return http::bad_request("预约时间不对");
    }
    // The parsed time is formatted again, so stored values share one layout however the input was
    // written; 16 characters is the length of a value such as 2024-05-01 09:30. The contact detail
    // sorts by this column, so appointments written in another layout could come out in the wrong
    // order.
    app.db.run(
        "INSERT INTO contact_appointments (contact_id, purpose, scheduled_at, note, "
        "created_at) VALUES (?,?,?,?,?)",
        {(*row)["id"].get<std::int64_t>(), purpose, store::shanghai_date_time(*at).substr(0, 16),
         req.trimmed("note"), req.now});
    return http::created({{"appointment", {{"id", app.db.last_insert_id()}}}});
}

ApiReply cancel_booking(AppContext& app, const ApiRequest& req) {
    // The appointment only leads to its contact, and reach is decided on the contact. Cancelling
    // twice answers not found, and so does an appointment whose contact is deleted, because
    // reachable_contact skips deleted rows.
    const auto appointment = app.db.row(
        "SELECT contact_id AS contactId FROM contact_appointments WHERE id = ? AND cancelled = 0",
        {body_id(req, "appointmentId")});
    if (!appointment ||
        !reachable_contact(app.db, (*appointment)["contactId"].get<std::int64_t>(), req.caller)) {
        return http::not_found("预约不存在");
    }
    app.db.run("UPDATE contact_appointments SET cancelled = 1 WHERE id = ?",
               {body_id(req, "appointmentId")});
    return http::ok();
}

// Colleagues a manager may hand contacts to (active) or take them from (left).
ApiReply assignees(AppContext& app, const ApiRequest& req) {
    // The flag is negated when bound: inactive=1 asks for active = 0, and anything else lists
    // current staff. ?2 is used twice, so the manager's own row qualifies beside the direct
    // reports.
    const bool inactive = req.query_text("inactive") == "1";
    return http::ok(
        {{"items", app.db.rows("SELECT id, display_name AS name FROM employees WHERE active = ? "
                               "AND (manager_id = ?2 OR id = ?2) ORDER BY id",
                               {!inactive, req.caller.id})}});
}

// Accepts the manager as well as direct reports; someone who reports to one of those reports does
// not match.
bool active_team_member(store::Database& db, std::int64_t employee_id, std::int64_t manager_id) {
    return db.count(
               "SELECT COUNT(*) FROM employees WHERE id = ? AND active = 1 AND "
               "(manager_id = ?2 OR id = ?2)",
               {employee_id, manager_id}) > 0;
}

ApiReply transfer(AppContext& app, const ApiRequest& req) {
    const auto row = reachable_contact(app.db, body_id(req, "id"), req.caller);
    if (!row) {
        return http::not_found("联系人不存在");
    }
    const std::int64_t to = body_id(req, "toEmployeeId");
    if (!active_team_member(app.db, to, req.caller.id)) {
        return http::bad_request("只能转给团队里在职的同事");
    }
    // Without this stop, the update would relabel the contact as transferred although its owner
    // stayed the same.
    if (to == (*row)["ownerEmployeeId"].get<std::int64_t>()) {
        return http::bad_request("联系人已经在这位同事名下");
    }
    app.db.run("UPDATE contacts SET owner_employee_id = ?, intake = 'transfer' WHERE id = ?",
               {to, (*row)["id"].get<std::int64_t>()});
    return http::ok();
}

ApiReply transfer_all(AppContext& app, const ApiRequest& req) {
    const std::int64_t from = body_id(req, "fromEmployeeId");
    const std::int64_t to = body_id(req, "toEmployeeId");
    // The giving side must have left and must report directly to the caller. Since it needs active
    // = 0 and the receiver needs active = 1, the two can never be the same employee, so no
    // same-owner test is needed here.
    if (app.db.count(
            "SELECT COUNT(*) FROM employees WHERE id = ? AND active = 0 AND manager_id = ?",
            {from, req.caller.id}) == 0) {
        return http::bad_request("只能交出已离职同事的联系人");
    }
    if (!active_team_member(app.db, to, req.caller.id)) {
        return http::bad_request("只能转给团队里在职的同事");
    }
    // Deleted contacts stay with the old owner and are not counted. Moving nothing is still a
    // success, with moved = 0.
    const int moved = app.db.run(
        "UPDATE contacts SET owner_employee_id = ?, intake = 'transfer' "
        "WHERE owner_employee_id = ? AND deleted = 0",
        {to, from});
    return http::ok({{"moved", moved}});
}

// kind holds the same values as contacts.kind, "owner" or "driver", so it can be bound straight
// into contact queries.
struct OrderParty {
    std::string kind;
    std::string name;
    std::string phone;
    std::string plate;
};

std::optional<OrderParty> party_of(store::Database& db, const ApiRequest& req) {
    const auto order = db.row(
        "SELECT contact_name AS contactName, shipper_name AS shipperName, contact_phone AS phone, "
        "driver_name AS driverName, driver_phone AS driverPhone, driver_plate AS plate, status "
        "FROM orders WHERE id = ? AND owner_id = ?",
        {body_id(req, "orderId"), req.caller.id});
    // An order the caller has not accepted yet is treated like a missing one, which keeps its
    // numbers hidden until then.
    if (!order || (*order)["status"] == "order_pending_accept") {
        return std::nullopt;
    }
    // Any other value, a missing one included, takes the owner branch below. A driver without a
    // phone yields nothing, as there is no number to save.
    if (req.trimmed("party") == "driver") {
        if ((*order)["driverPhone"].get<std::string>().empty()) {
            return std::nullopt;
        }
        return OrderParty{"driver", (*order)["driverName"], (*order)["driverPhone"],
                          (*order)["plate"]};
    }
    const std::string contact = (*order)["contactName"];
    return OrderParty{"owner",
                      contact.empty() ? (*order)["shipperName"].get<std::string>() : contact,
                      (*order)["phone"], ""};
}

ApiReply preview(AppContext& app, const ApiRequest& req) {
    const auto party = party_of(app.db, req);
    if (!party) {
        return http::not_found("订单里没有可保存的联系人");
    }
    // Looks for the same owner, kind and phone that save_from_order uses to choose between update
    // and insert; keep both conditions alike or the hint will promise the wrong outcome.
    const bool known = app.db.count(
                           "SELECT COUNT(*) FROM contacts WHERE owner_employee_id = ? "
                           "AND kind = ? AND phone = ? AND deleted = 0",
                           {req.caller.id, party->kind, party->phone}) > 0;
    return http::ok({{"name", party->name},
                     {"phone", party->phone},
                     {"plate", party->plate},
                     {"hint", known ? "通讯录里已有这个号码，保存会更新名字和车牌" : ""}});
}

ApiReply save_from_order(AppContext& app, const ApiRequest& req) {
    const auto party = party_of(app.db, req);
    if (!party) {
        return http::not_found("订单里没有可保存的联系人");
    }
    const std::string phone = phone_digits(req.text("phone"));
    const std::string name = req.trimmed("name");
    if (phone.size() < 7 || phone.size() > 12) {
        return http::bad_request("请填写正确的手机号");
    }
    // A plate sent for an owner is dropped; the empty value then leaves any stored plate alone in
    // the update below.
    const std::string plate = party->kind == "driver" ? req.trimmed("plate") : "";
    const auto existing = app.db.row(
        "SELECT id FROM contacts WHERE owner_employee_id = ? AND "
        "kind = ? AND phone = ? AND deleted = 0",
        {req.caller.id, party->kind, phone});
    if (existing) {
        // Blank input keeps the stored value: an empty name with a new plate changes only the
        // plate. The intake and creation time of the existing contact also stay as they were.
        app.db.run(
            "UPDATE contacts SET name = COALESCE(NULLIF(?, ''), name), plate = "
            "COALESCE(NULLIF(?, ''), plate) WHERE id = ?",
            {name, plate, (*existing)["id"].get<std::int64_t>()});
        return http::ok({{"message", "已更新通讯录里的联系人"}});
    }
    app.db.run(
        "INSERT INTO contacts (kind, name, phone, plate, owner_employee_id, intake, "
        "created_at) VALUES (?,?,?,?,?, 'order', ?)",
        {party->kind, name.empty() ? party->name : name, phone, plate, req.caller.id, req.now});
    return http::created({{"message", "已存入通讯录"}, {"id", app.db.last_insert_id()}});
}

}  // namespace

void register_contact_moves(http::Router& router) {
    using http::Access;
    router.post("/contacts/appointments", Access::kSignedIn, book);
    router.post("/contacts/appointments/cancel", Access::kSignedIn, cancel_booking);
    router.get("/contacts/assignees", Access::kManager, assignees);
    router.post("/contacts/transfer", Access::kManager, transfer);
    router.post("/contacts/transfer-all", Access::kManager, transfer_all);
    router.post("/contacts/from-order/preview", Access::kSignedIn, preview);
    router.post("/contacts/from-order", Access::kSignedIn, save_from_order);
}

}  // namespace api
