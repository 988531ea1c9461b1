/*
 * Runs a series of read queries for one caller and turns their rows into JSON items for a single
 * list. Each loop appends to the shared summary and raises the counter of its lane, so the list
 * and the counters stay in step. Items are sorted by time within a query but not across queries.
 * Pending reviews add only a number: 3 items and 2 reviews give a total() of 5.
 */
#include "todos.h"

#include "store/shanghai_time.h"

namespace api {

TodoSummary collect_todos(store::Database& db, const http::Caller& caller, std::int64_t now) {
    TodoSummary summary;
    // next_contact_at is text, so the bound is text too, and the order is right only while both
    // use one fixed-width layout. Empty text sorts before every date, hence the separate test for
    // it.
    const std::string now_text = store::shanghai_date_time(now);
    for (const auto& row : db.rows(
             "SELECT id, order_no AS orderNo, shipper_name AS shipperName, next_contact_at AS at "
             "FROM orders WHERE owner_id = ? AND status = 'order_following' AND "
             "next_contact_at <> '' AND next_contact_at <= ? ORDER BY next_contact_at",
             {caller.id, now_text})) {
        // The prefix keeps ids apart across tables: order 7 and lead 7 would otherwise share an
        // id. refId keeps the plain row id.
        summary.items.push_back({{"id", "order-" + std::to_string(row["id"].get<std::int64_t>())},
                                 {"lane", "other"},
                                 {"refId", row["id"]},
                                 {"tag", "回访"},
                                 {"title", row["shipperName"]},
                                 {"detail", "订单 " + row["orderNo"].get<std::string>()},
                                 {"whenText", row["at"].get<std::string>().substr(0, 16)}});
        ++summary.other_count;
    }
    // Day start plus 86399 seconds is 23:59:59; cut to 16 characters it ends in 23:59, matching
    // times written to the minute.
    const std::string end_of_today =
        store::shanghai_date_time(store::shanghai_day_start(now) + 86399).substr(0, 16);
    auto add_lead = [&summary](const nlohmann::json& row, const std::string& prefix,
                               const std::string& tag, const std::string& when) {
        summary.items.push_back(
            {{"id", prefix + std::to_string(row["id"].get<std::int64_t>())},
             {"lane", "lead"},
             {"channel", row["channel"]},
             {"refId", row["id"]},
             {"tag", tag},
             {"title", row["name"]},
             {"detail", row["origin"].get<std::string>() + " → " + row["dest"].get<std::string>()},
             {"whenText", when}});
        ++summary.lead_count;
    };
    // Ends in an open AND for each query to finish. The employee placeholder comes first, so
    // caller.id must lead each parameter list.
    const char* const lead_columns =
        "SELECT id, channel, contact_name AS name, origin, dest, claim_deadline AS deadline, "
        "reclaim_at AS reclaim, next_contact_at AS nextAt FROM leads WHERE employee_id = ? AND ";
    for (const auto& row :
         db.rows(std::string(lead_columns) + "state = 'offered' AND claim_deadline > ? ORDER BY "
                                             "claim_deadline",
                 {caller.id, now})) {
        // Skips the year and the seconds: "2024-05-01 09:30:00" becomes "05-01 09:30".
        add_lead(row, "claim-", "待认领",
                 store::shanghai_date_time(row["deadline"].get<std::int64_t>()).substr(5, 11) +
                     " 前认领");
    }
    // Covers the next 24 hours, not the calendar day: with now = 1000, reclaim_at from 1001 to
    // 87400 matches.
    for (const auto& row : db.rows(std::string(lead_columns) +
                                       "state = 'assigned' AND reclaim_at > ? AND reclaim_at <= ? "
                                       "ORDER BY reclaim_at",
                                   {caller.id, now, now + 86400})) {
        add_lead(
            row, "hold-", "未反馈",
            store::shanghai_date_time(row["reclaim"].get<std::int64_t>()).substr(5, 11) + " 收回");
    }
    for (const auto& row :
         db.rows(std::string(lead_columns) + "state = 'followed' AND result = 'booked' AND "
                                             "next_contact_at <> '' AND next_contact_at <= ? AND "
                                             "reclaim_at > ? ORDER BY next_contact_at",
                 {caller.id, end_of_today, now})) {
        add_lead(row, "booked-", "约了发货", "约定 " + row["nextAt"].get<std::string>());
    }
    // There is no lower bound, so a missed appointment stays listed until it is cancelled or its
    // contact is deleted. refId is the contact, so two appointments of one contact share it.
    for (const auto& row :
         db.rows("SELECT a.id, a.contact_id AS contactId, a.scheduled_at AS at, c.name FROM "
                 "contact_appointments a JOIN contacts c ON c.id = a.contact_id WHERE "
                 "c.owner_employee_id = ? AND c.deleted = 0 AND a.cancelled = 0 AND "
                 "a.scheduled_at <= ? ORDER BY a.scheduled_at",
                 {caller.id, end_of_today})) {
        summary.items.push_back({{"id", "appt-" + std::to_string(row["id"].get<std::int64_t>())},
                                 {"lane", "contact"},
                                 {"refId", row["contactId"]},
                                 {"tag", "预约"},
                                 {"title", row["name"]},
                                 {"detail", "预约联系"},
                                 {"whenText", row["at"]}});
        ++summary.contact_count;
    }
    if (caller.is_manager) {
        summary.review_count = db.count(
            "SELECT COUNT(*) FROM reviews r JOIN employees e ON e.id = r.employee_id "
            "WHERE r.state = 'pending' AND e.manager_id = ?",
            {caller.id});
    }
    return summary;
}

}  // namespace api
