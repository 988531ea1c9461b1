/*
 * Builds the contact record shared by the contact handlers and decides who may reach a contact. A
 * row selected with kContactColumns, directly or through reachable_contact, goes into
 * contact_json, which adds display fields and drops the raw ones. The aliases in the column list
 * are the keys read there, so both must change together.
 */
#include "contact_view.h"

#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

constexpr std::int64_t kStaleSeconds = std::int64_t{7} * 86400;

std::string intake_label(const std::string& intake) {
    if (intake == "order") {
        return "订单保存";
    }
    if (intake == "transfer") {
        return "同事转交";
    }
    return "自己录入";
}

}  // namespace

// Needs contacts aliased as c and employees as e in the FROM clause.
const char* const kContactColumns =
    "c.id AS id, c.kind AS kind, c.name AS name, c.phone AS phone, c.plate AS plate, "
    "c.note AS note, c.owner_employee_id AS ownerEmployeeId, e.display_name AS ownerName, "
    "c.intake AS intake, c.created_at AS createdAt, "
    "(SELECT MAX(f.created_at) FROM contact_follow_ups f WHERE f.contact_id = c.id) AS lastFollow, "
    "EXISTS (SELECT 1 FROM contact_phone_changes p WHERE p.contact_id = c.id AND "
    "p.status = 'pending') AS phonePending";

nlohmann::json contact_json(nlohmann::json row, std::int64_t now) {
    const auto& last = row["lastFollow"];
    // A contact never followed up ages from its creation. Exactly 604800 seconds is not yet stale;
    // 604801 is.
    const std::int64_t since =
        last.is_number() ? last.get<std::int64_t>() : row["createdAt"].get<std::int64_t>();
    row["phoneMasked"] = mask_phone(row["phone"].get<std::string>());
    row["intakeLabel"] = intake_label(row["intake"].get<std::string>());
    row["lastFollowAt"] =
        last.is_number() ? store::shanghai_date_time(last.get<std::int64_t>()) : "";
    row["followStale"] = now - since > kStaleSeconds;
    row["phonePending"] = row["phonePending"] == 1;
    // Must come last: last refers into the row, and the label is read from intake.
    for (const char* internal : {"intake", "createdAt", "lastFollow"}) {
        row.erase(internal);
    }
    return row;
}

// The manager test applies to the current owner, so access moves with a transfer.
std::optional<nlohmann::json> reachable_contact(store::Database& db, std::int64_t contact_id,
                                                const http::Caller& caller) {
    return db.row(std::string("SELECT ") + kContactColumns +
                      " FROM contacts c JOIN employees e ON e.id = c.owner_employee_id "
                      "WHERE c.id = ? AND c.deleted = 0 AND (c.owner_employee_id = ? OR "
                      "(? = 1 AND e.manager_id = ?))",
                  {contact_id, caller.id, caller.is_manager, caller.id});
}

// Keeps ASCII digits only: "555-0100" becomes "5550100".
std::string phone_digits(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

}  // namespace api
