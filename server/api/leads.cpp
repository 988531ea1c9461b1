/*
 * Answers the lead endpoints for the signed-in employee. On channel a1 a lead goes from offered to
 * claimed and has to be claimed before claim_deadline; on channels a to e it goes from assigned to
 * followed and counts down to reclaim_at. A passed time is noticed by comparing it with req.now
 * when the row is read; no handler here writes a state for it. Feedback sets a new reclaim_at and
 * can uncover the phone number of the next lead.
 */
#include "app_context.h"
#include "contact_view.h"
#include "families.h"
#include "lead_view.h"
#include "order_view.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::int64_t kExpiredOfferShownSeconds = std::int64_t{2} * 3600;
constexpr std::size_t kMaxNoteBytes = 1000;

// The aliases are the keys that lead_json reads, so a rename has to be made in both. lastDeal is
// null for a lead without deals, since MAX over no rows gives null.
const char* const kLeadColumns =
    "l.id AS id, l.channel AS channel, l.state AS state, l.contact_name AS contactName, "
    "l.contact_phone AS phone, l.cargo_name AS cargoName, l.weight_tons AS weightTons, "
    "l.vehicle_type AS vehicleType, l.vehicle_length AS vehicleLength, l.origin AS origin, "
    "l.dest AS dest, l.freight_amount AS freightAmount, l.remark AS remark, "
    "l.claim_deadline AS claimDeadline, l.reclaim_at AS reclaimAtUnix, l.result AS result, "
    "(SELECT COUNT(*) FROM lead_deals d WHERE d.lead_id = l.id) AS dealCount, "
    "(SELECT MAX(at) FROM lead_deals d WHERE d.lead_id = l.id) AS lastDeal";

std::string status_label_of(const std::string& state, bool expired) {
    if (state == "offered") {
        return expired ? "认领超时" : "待认领";
    }
    if (state == "claimed") {
        return "已认领";
    }
    if (state == "assigned") {
        return "待跟进";
    }
    return "已反馈";
}

nlohmann::json lead_json(nlohmann::json row, std::int64_t now) {
    const std::string state = row["state"];
    const std::string channel = row["channel"];
    const auto& deadline = row["claimDeadline"];
    // A null deadline never expires. With a deadline of 1000 the offer is already expired at now =
    // 1000, the same edge that claim uses.
    const bool expired =
        state == "offered" && deadline.is_number() && deadline.get<std::int64_t>() <= now;
    const std::string phone = row["phone"];
    row["channelLabel"] = channel_label(channel);
    row["statusLabel"] = status_label_of(state, expired);
    row["contactPhone"] = state == "claimed" ? phone : mask_phone(phone);
    row["canClaim"] = state == "offered" && !expired;
    row["deadlineExpired"] = expired;
    row["lastDealAt"] = row["lastDeal"].is_number()
                            ? store::shanghai_date(row["lastDeal"].get<std::int64_t>())
                            : "";
    // `reclaim` refers into `row`. Adding keys leaves it valid, but erasing reclaimAtUnix ends it,
    // so the fields that need it are set before the loop below.
    const auto& reclaim = row["reclaimAtUnix"];
    const bool counting = is_old_shipper_channel(channel) && reclaim.is_number();
    row["reclaimAt"] = counting ? store::shanghai_date_time(reclaim.get<std::int64_t>()) : "";
    row["reclaimKind"] = !counting ? "" : state == "assigned" ? "hold" : "pool";
    for (const char* internal : {"state", "phone", "claimDeadline", "reclaimAtUnix", "lastDeal"}) {
        row.erase(internal);
    }
    return row;
}

// The caller's live leads of an old-shipper channel for a scope.
std::string scope_condition(const std::string& scope) {
    // The result is one of four fixed texts, and an unknown scope means open. ?3 has to be bound
    // to the request time. Holding is the part of open with at most a day left, and returning the
    // part of followed with at most five days left, so one lead can count in two scopes.
    if (scope == "followed") {
        return "l.state = 'followed'";
    }
    if (scope == "holding") {
        return "l.state = 'assigned' AND l.reclaim_at <= ?3 + " +
               std::to_string(kHoldingWindowSeconds);
    }
    if (scope == "returning") {
        return "l.state = 'followed' AND l.reclaim_at <= ?3 + " +
               std::to_string(kReturningWindowSeconds);
    }
    return "l.state = 'assigned'";
}

ApiReply list(AppContext& app, const ApiRequest& req) {
    std::string channel = req.query_text("channel");
    if (channel != "a1" && !is_old_shipper_channel(channel)) {
        channel = "a1";
    }
    const std::string digits = phone_digits(req.query_text("phone")).substr(0, 11);
    // Fewer than four digits switch the filter off: the empty text makes the ?4 = '' test true for
    // every row.
    const std::string phone_filter = digits.size() >= 4 ? like_anywhere(digits) : "";
    nlohmann::json counts = nlohmann::json::object();
    std::string condition;
    if (is_old_shipper_channel(channel)) {
        condition = "l.reclaim_at > ?3 AND " + scope_condition(req.query_text("scope"));
        // All four counts are taken whatever scope was asked for, and without the phone filter, so
        // a search does not change them.
        for (const char* scope : {"open", "followed", "holding", "returning"}) {
            counts[scope] = app.db.count(
                "SELECT COUNT(*) FROM leads l WHERE l.employee_id = ?1 AND l.channel = ?2 AND "
                "l.reclaim_at > ?3 AND " +
                    scope_condition(scope),
                {req.caller.id, channel, req.now});
        }
    } else {
        // A missed offer stays listed for two hours: with a deadline of 10:00 it still shows at
        // 11:59 and is gone at 12:00.
        condition = "(l.state = 'claimed' OR (l.state = 'offered' AND l.claim_deadline > ?3 - " +
                    std::to_string(kExpiredOfferShownSeconds) + "))";
        // Counts offers that can still be claimed, so the list, with its claimed and expired rows,
        // may be longer than this number.
        counts["open"] = app.db.count(
            "SELECT COUNT(*) FROM leads l WHERE l.employee_id = ?1 AND l.channel = ?2 AND "
            "l.state = 'offered' AND l.claim_deadline > ?3",
            {req.caller.id, channel, req.now});
    }
    auto rows = app.db.rows(std::string("SELECT ") + kLeadColumns +
                                " FROM leads l WHERE l.employee_id = ?1 AND l.channel = ?2 AND " +
                                condition +
                                " AND (?4 = '' OR l.contact_phone LIKE ?4 ESCAPE '\\') "
                                "ORDER BY COALESCE(l.reclaim_at, l.claim_deadline), l.id",
                            {req.caller.id, channel, req.now, phone_filter});
    nlohmann::json items = nlohmann::json::array();
    for (auto& row : rows) {
        items.push_back(lead_json(std::move(row), req.now));
    }
    return http::ok({{"channels", lead_channels()},
                     {"items", std::move(items)},
                     {"counts", std::move(counts)}});
}

// A lead of another employee answers like a missing one. The deadline is checked last because it
// is read as a number, which throws on null, and only an offered lead gets that far.
ApiReply claim(AppContext& app, const ApiRequest& req) {
    const auto lead = app.db.row(
        "SELECT channel, state, claim_deadline AS deadline FROM leads WHERE id = ? AND "
        "employee_id = ?",
        {req.id_param(), req.caller.id});
    if (!lead) {
        return http::not_found("线索不存在");
    }
    if ((*lead)["channel"] != "a1") {
        return http::bad_request("老货主线索不需要认领");
    }
    if ((*lead)["state"] != "offered") {
        return http::bad_request("线索已认领");
    }
    if ((*lead)["deadline"].get<std::int64_t>() <= req.now) {
        return http::bad_request("认领已超时，线索已回到线索池");
    }
    app.db.run("UPDATE leads SET state = 'claimed', claimed_at = ? WHERE id = ?",
               {req.now, req.id_param()});
    return http::ok();
}

// Shared gate of card and feedback: the lead has to belong to the employee, sit in channels a to e
// and have time left. Once reclaim_at is reached it counts as gone, even if its row still names
// the employee.
std::optional<nlohmann::json> own_old_shipper_lead(store::Database& db, std::int64_t id,
                                                   std::int64_t employee_id, std::int64_t now) {
    return db.row(
        "SELECT id, channel, state, contact_name AS contactName, contact_phone AS phone, "
        "deal_hidden AS dealHidden, assigned_at AS assignedAt, reclaim_at AS reclaimAt, "
        "result, feedback_note AS note FROM leads WHERE id = ? AND employee_id = ? AND "
        "channel IN ('a','b','c','d','e') AND reclaim_at > ?",
        {id, employee_id, now});
}

// The number stays hidden while feedback is owed on an earlier lead.
bool phone_visible(store::Database& db, const nlohmann::json& lead, std::int64_t employee_id,
                   std::int64_t now) {
    if (lead["state"] != "assigned") {
        return true;
    }
    // Counts the employee's live assigned leads ahead of this one, by assigned_at and then by id.
    // With leads 7 and 9 both assigned at 1000, lead 7 finds none and shows its number; lead 9
    // finds lead 7 and stays masked until 7 gets feedback or reaches its reclaim_at.
    return db.count(
               "SELECT COUNT(*) FROM leads WHERE employee_id = ?1 AND state = 'assigned' AND "
               "reclaim_at > ?2 AND (assigned_at < ?3 OR (assigned_at = ?3 AND id < ?4))",
               {employee_id, now, lead["assignedAt"].get<std::int64_t>(),
                lead["id"].get<std::int64_t>()}) == 0;
}

ApiReply card(AppContext& app, const ApiRequest& req) {
    const auto lead = own_old_shipper_lead(app.db, req.id_param(), req.caller.id, req.now);
    if (!lead) {
        return http::not_found("线索不存在或已回收");
    }
    const bool visible = phone_visible(app.db, *lead, req.caller.id, req.now);
    const bool hidden_deals = (*lead)["dealHidden"] == 1;
    nlohmann::json deals = nlohmann::json::array();
    // Newest first, which lastDealAt below relies on when it takes deals[0].
    for (auto d : app.db.rows("SELECT origin, dest, cargo, vehicle, at, deal_price AS dealPrice, "
                              "profit FROM lead_deals WHERE lead_id = ? ORDER BY at DESC",
                              {req.id_param()})) {
        d["at"] = store::shanghai_date_time(d["at"].get<std::int64_t>());
        if (hidden_deals) {
            d.erase("dealPrice");
            d.erase("profit");
        }
        deals.push_back(std::move(d));
    }
    const std::string phone = (*lead)["phone"];
    nlohmann::json out = {
        {"id", (*lead)["id"]},
        {"contactName", (*lead)["contactName"]},
        {"contactPhone", visible ? phone : mask_phone(phone)},
        {"phoneVisible", visible},
        {"dealHidden", hidden_deals},
        {"dealCount", deals.size()},
        {"lastDealAt", deals.empty() ? "" : deals[0]["at"].get<std::string>().substr(0, 10)},
        {"reclaimAt", store::shanghai_date_time((*lead)["reclaimAt"].get<std::int64_t>())},
        {"reclaimKind", (*lead)["state"] == "assigned" ? "hold" : "pool"},
        {"deals", deals},
        {"routes", app.db.rows("SELECT origin, dest, count FROM lead_routes WHERE lead_id = ? "
                               "ORDER BY count DESC",
                               {req.id_param()})}};
    const std::string result = (*lead)["result"];
    if (!result.empty()) {
        out["feedback"] = {{"resultLabel", feedback_label(result)}, {"note", (*lead)["note"]}};
    }
    return http::ok({{"card", out}});
}

ApiReply feedback(AppContext& app, const ApiRequest& req) {
    const auto lead = own_old_shipper_lead(app.db, req.id_param(), req.caller.id, req.now);
    if (!lead) {
        return http::not_found("线索不存在或已回收");
    }
    const std::string result = req.trimmed("result");
    // An unknown result has no label, so the label table doubles as the list of allowed values.
    if (feedback_label(result).empty()) {
        return http::bad_request("请选择跟进结果");
    }
    // Stays empty unless the result is booked, which also wipes an appointment left by earlier
    // feedback.
    std::string next_contact;
    if (result == "booked") {
        const auto at = store::parse_shanghai_date_time(req.trimmed("nextContactOn"));
        if (!at) {
            return http::bad_request("请选择下次联系时间");
        }
        // Parsing and printing again gives stored times one form, cut to 16 characters. The due
        // handler compares them as text, so its own bound has to be cut the same way.
        next_contact = store::shanghai_date_time(*at).substr(0, 16);
    }
    if (req.text("note").size() > kMaxNoteBytes) {
        return http::bad_request("备注太长");
    }
    // Feedback starts the 15 days afresh.
    app.db.run(
        "UPDATE leads SET state = 'followed', result = ?, feedback_note = ?, "
        "next_contact_at = ?, feedback_at = ?, reclaim_at = ? WHERE id = ?",
        {result, req.text("note"), next_contact, req.now, req.now + kFeedbackWindowSeconds,
         req.id_param()});
    return http::ok();
}

std::string route_of(const nlohmann::json& row) {
    return row["origin"].get<std::string>() + " → " + row["dest"].get<std::string>();
}

ApiReply due(AppContext& app, const ApiRequest& req) {
    // Day start plus 86399 seconds is the last second of today. There is no lower bound in the
    // query, so missed appointments of earlier days stay in the list while the lead has time left.
    const std::string end_of_today =
        store::shanghai_date_time(store::shanghai_day_start(req.now) + 86399).substr(0, 16);
    nlohmann::json items = nlohmann::json::array();
    for (const auto& row : app.db.rows(
             "SELECT id, contact_name AS contactName, contact_phone AS phone, origin, dest, "
             "next_contact_at AS at, feedback_note AS note FROM leads WHERE employee_id = ? AND "
             "state = 'followed' AND result = 'booked' AND next_contact_at <> '' AND "
             "next_contact_at <= ? AND reclaim_at > ? ORDER BY next_contact_at",
             {req.caller.id, end_of_today, req.now})) {
        items.push_back({{"id", row["id"]},
                         {"contactName", row["contactName"]},
                         {"contactPhone", row["phone"]},
                         {"route", route_of(row)},
                         {"whenText", "约定 " + row["at"].get<std::string>()},
                         {"note", row["note"]}});
    }
    return http::ok({{"items", items}});
}

// Uses the same five-day window as the returning scope, but over all channels at once.
ApiReply reclaim_due(AppContext& app, const ApiRequest& req) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& row : app.db.rows(
             "SELECT id, channel, contact_name AS contactName, origin, dest, reclaim_at AS at "
             "FROM leads WHERE employee_id = ? AND state = 'followed' AND reclaim_at > ? AND "
             "reclaim_at <= ? ORDER BY reclaim_at",
             {req.caller.id, req.now, req.now + kReturningWindowSeconds})) {
        items.push_back({{"id", row["id"]},
                         {"channel", row["channel"]},
                         {"channelLabel", channel_label(row["channel"])},
                         {"contactName", row["contactName"]},
                         {"route", route_of(row)},
                         {"leftText", time_left_text(row["at"].get<std::int64_t>(), req.now)}});
    }
    return http::ok({{"count", items.size()}, {"items", items}});
}

}  // namespace

// The `a` in these paths does not pick a channel: card and feedback serve a to e alike.
// /leads/a/due also fits the shape of /leads/a/{id} and is registered ahead of it.
void register_leads(http::Router& router) {
    using http::Access;
    router.get("/leads", Access::kSignedIn, list);
    router.get("/leads/a/due", Access::kSignedIn, due);
    router.get("/leads/reclaim-due", Access::kSignedIn, reclaim_due);
    router.get("/leads/a/{id}", Access::kSignedIn, card);
    router.post("/leads/{id}/claim", Access::kSignedIn, claim);
    router.post("/leads/a/{id}/feedback", Access::kSignedIn, feedback);
}

}  // namespace api
