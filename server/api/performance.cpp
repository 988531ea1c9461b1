/*
 * Reports the signed-in employee's own results as two read-only answers: counts of work done, and
 * deal money with recent deals. The start helpers turn the request time into the first second of a
 * Shanghai day, week, month or year, and the two *_since functions then count what happened from
 * that second on. Finished orders are dated by status_updated_at, so an order counts in the period
 * in which it reached its present status.
 */
#include <chrono>

#include "app_context.h"
#include "families.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// Start of the Shanghai week (Monday), month and year holding `now`.
std::int64_t week_start(std::int64_t now) {
    // Shanghai midnight is 16:00 UTC of the day before, so the offset is added back before
    // dividing by 86400; otherwise the weekday would be one day early. iso_encoding runs from
    // Monday 1 to Sunday 7: a Wednesday goes back 3 - 1 = 2 days, a Sunday 6, a Monday none.
    const std::int64_t today = store::shanghai_day_start(now);
    const std::chrono::sys_days day{
        std::chrono::days{(today + store::kShanghaiOffsetSeconds) / 86400}};
    return today - static_cast<std::int64_t>(std::chrono::weekday{day}.iso_encoding() - 1) * 86400;
}

std::int64_t month_start(std::int64_t now) {
    // Keeps the first eight characters, "2025-03-" of 2025-03-18, and adds the day. The result is
    // dereferenced unchecked, which relies on shanghai_date giving YYYY-MM-DD.
    return *store::parse_shanghai_date(store::shanghai_date(now).substr(0, 8) + "01");
}

std::int64_t year_start(std::int64_t now) {
    // Same method with five characters: "2025-" plus "01-01".
    return *store::parse_shanghai_date(store::shanghai_date(now).substr(0, 5) + "01-01");
}

// Counts one employee's work from `since` on, with no upper bound.
nlohmann::json work_done_since(store::Database& db, std::int64_t employee, std::int64_t since) {
    // Claiming a lead and giving feedback on it are two pieces of work, so a lead with both in the
    // period adds 2. ?1 and ?2 are numbered because both subqueries share the two parameters.
    const std::int64_t leads = db.count(
        "SELECT (SELECT COUNT(*) FROM leads WHERE employee_id = ?1 AND claimed_at >= ?2) + "
        "(SELECT COUNT(*) FROM leads WHERE employee_id = ?1 AND feedback_at >= ?2)",
        {employee, since});
    const std::int64_t deals = db.count(
        "SELECT COUNT(*) FROM orders WHERE owner_id = ? AND status = 'order_completed' AND "
        "status_updated_at >= ?",
        {employee, since});
    const std::int64_t corrections = db.count(
        "SELECT COUNT(*) FROM orders WHERE owner_id = ? AND status = 'order_invalid_source' AND "
        "status_updated_at >= ?",
        {employee, since});
    return {{"leads", leads},
            {"deals", deals},
            {"corrections", corrections},
            {"total", leads + deals + corrections}};
}

ApiReply work_done(AppContext& app, const ApiRequest& req) {
    const std::int64_t me = req.caller.id;
    // The periods are counted separately and need not nest: early in a month the week can start in
    // the month before, so its total may exceed the month's.
    return http::ok({{"today", work_done_since(app.db, me, store::shanghai_day_start(req.now))},
                     {"week", work_done_since(app.db, me, week_start(req.now))},
                     {"month", work_done_since(app.db, me, month_start(req.now))},
                     {"year", work_done_since(app.db, me, year_start(req.now))}});
}

// Service fee: what the shipper pays above the posted freight; spread: what
// the driver is paid below the shipper's price.
constexpr const char* kFeeColumns =
    "COALESCE(shipper_price - freight_amount, 0) AS serviceFee, "
    "COALESCE(driver_shipper_price - driver_price, 0) AS spread";

// The inner SELECT works out fee and spread per order and the outer one adds them up. An order
// with a price missing gives NULL, which kFeeColumns makes 0. With a shipper price of 5000 and a
// driver price of 4600 the spread is 400.
nlohmann::json figures_since(store::Database& db, std::int64_t employee, std::int64_t since) {
    const auto sums = db.row(std::string("SELECT COUNT(*) AS dealCount, COALESCE(SUM(serviceFee), "
                                         "0) AS serviceFee, COALESCE(SUM(spread), 0) AS spread "
                                         "FROM (SELECT ") +
                                 kFeeColumns +
                                 " FROM orders WHERE owner_id = ? AND status = 'order_completed' "
                                 "AND status_updated_at >= ?)",
                             {employee, since});
    // An aggregate without GROUP BY yields one row even when no order matches, so there is a row
    // to dereference; COALESCE turns the NULL sums of that case into 0.
    nlohmann::json out = *sums;
    // Entries of type 'system', such as those written on accepting or entering an order, are left
    // out because the employee did not write them. Contact follow-ups have no such filter.
    out["followUpCount"] = db.count(
        "SELECT (SELECT COUNT(*) FROM order_follow_ups WHERE employee_id = ?1 AND created_at >= ?2 "
        "AND follow_type <> 'system') + (SELECT COUNT(*) FROM contact_follow_ups WHERE "
        "employee_id = ?1 AND created_at >= ?2)",
        {employee, since});
    return out;
}

ApiReply performance(AppContext& app, const ApiRequest& req) {
    const std::int64_t me = req.caller.id;
    nlohmann::json recent = nlohmann::json::array();
    // The ten latest completed orders, whatever their date, so they can reach back beyond the
    // month's figures. Rows are copied because each is edited before it is moved into the answer.
    for (auto row :
         app.db.rows(std::string("SELECT id AS orderId, order_no AS orderNo, "
                                 "shipper_name AS shipperName, status_updated_at AS at, ") +
                         kFeeColumns +
                         " FROM orders WHERE owner_id = ? AND status = "
                         "'order_completed' ORDER BY status_updated_at DESC LIMIT 10",
                     {me})) {
        row["reviewedAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row.erase("at");
        recent.push_back(std::move(row));
    }
    // The pending and following counts are the present state, not tied to a period, and following
    // includes locked orders.
    return http::ok(
        {{"today", figures_since(app.db, me, store::shanghai_day_start(req.now))},
         {"month", figures_since(app.db, me, month_start(req.now))},
         {"pendingAccept", app.db.count("SELECT COUNT(*) FROM orders WHERE owner_id = ? AND "
                                        "status = 'order_pending_accept'",
                                        {me})},
         {"following", app.db.count("SELECT COUNT(*) FROM orders WHERE owner_id = ? AND "
                                    "status = 'order_following'",
                                    {me})},
         {"recentDeals", recent}});
}

}  // namespace

void register_performance(http::Router& router) {
    using http::Access;
    router.get("/me/work-done", Access::kSignedIn, work_done);
    router.get("/me/performance", Access::kSignedIn, performance);
}

}  // namespace api
