/*
 * Serves an employee's own attendance: today's state, a month with totals, and the punch that
 * records a time. Each handler works on the caller's id and builds its answer through day_json,
 * which derives the statuses from the stored times on every read instead of storing them. Days are
 * identified by their Shanghai date text in the table and by the instant of Shanghai midnight, in
 * seconds, in the arithmetic.
 */
#include <chrono>

#include "app_context.h"
#include "families.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// One shift for the whole demo company.
constexpr std::int64_t kWorkStartSeconds = std::int64_t{9} * 3600;
// Both limits are seconds after Shanghai midnight. The texts in schedule() repeat them for the
// page, so the two must change together.
constexpr std::int64_t kWorkEndSeconds = std::int64_t{18} * 3600;

const nlohmann::json& schedule() {
    static const nlohmann::json value = {{"workStart", "09:00"}, {"workEnd", "18:00"}};
    return value;
}

bool is_workday(std::int64_t day_start) {
    // Shanghai midnight falls on the previous day in UTC, so the offset is added before dividing.
    // For Monday 1970-01-05 the start is 316800; adding 28800 gives 345600, which is day 4, a
    // Monday.
    const std::chrono::sys_days day{
        std::chrono::days{(day_start + store::kShanghaiOffsetSeconds) / 86400}};
    const unsigned weekday = std::chrono::weekday{day}.iso_encoding();
    // ISO numbering runs from Monday 1 to Sunday 7. Public holidays are not considered.
    return weekday <= 5;
}

// Describes one day of one employee. today_start decides whether a day without a clock-in is
// already over.
nlohmann::json day_json(store::Database& db, std::int64_t employee_id, std::int64_t day_start,
                        std::int64_t today_start) {
    const std::string date = store::shanghai_date(day_start);
    const auto row = db.row(
        "SELECT clock_in_at AS inAt, clock_out_at AS outAt FROM "
        "attendance_days WHERE employee_id = ? AND date = ?",
        {employee_id, date});
    const bool workday = is_workday(day_start);
    // A missing row and a null column both become 0, which stands for "not punched" in the checks
    // below and in the answer.
    const std::int64_t in_at =
        row && (*row)["inAt"].is_number() ? (*row)["inAt"].get<std::int64_t>() : 0;
    const std::int64_t out_at =
        row && (*row)["outAt"].is_number() ? (*row)["outAt"].get<std::int64_t>() : 0;
    std::string in_status;
    std::string out_status;
    std::string day_status;
    if (in_at > 0) {
        // Clocking in at exactly 09:00:00 is still normal; 09:00:01 is late. Likewise, leaving at
        // exactly 18:00:00 is not early.
        in_status = in_at > day_start + kWorkStartSeconds ? "late" : "normal";
    }
    if (out_at > 0) {
        out_status = out_at < day_start + kWorkEndSeconds ? "early" : "normal";
    }
    // Today and later days are not counted as absent, since the employee may still clock in. A
    // punch on a weekend does count as present.
    if (workday && in_at == 0 && day_start < today_start) {
        day_status = "absent";
    } else if (in_at > 0) {
        day_status = "present";
    }
    return {{"date", date},
            {"clockInAtMs", in_at * 1000},
            {"clockOutAtMs", out_at * 1000},
            {"clockInStatus", in_status},
            {"clockOutStatus", out_status},
            {"dayStatus", day_status},
            {"isWorkday", workday}};
}

ApiReply today(AppContext& app, const ApiRequest& req) {
    const std::int64_t start = store::shanghai_day_start(req.now);
    return http::ok(
        {{"today", day_json(app.db, req.caller.id, start, start)}, {"schedule", schedule()}});
}

ApiReply month(AppContext& app, const ApiRequest& req) {
    std::string month = req.query_text("month");
    auto first = store::parse_shanghai_date(month + "-01");
    // Anything but a parsable seven-character month such as 2024-05 falls back to the current
    // month instead of being refused.
    if (month.size() != 7 || !first) {
        month = store::shanghai_date(req.now).substr(0, 7);
        first = store::parse_shanghai_date(month + "-01");
    }
    const std::int64_t today_start = store::shanghai_day_start(req.now);
    nlohmann::json days = nlohmann::json::array();
    int workdays = 0, present = 0, normal = 0, late = 0, early = 0, absent = 0;
    // Stepping stops when the date leaves the month, so its length need not be known. Steps of
    // 86400 seconds rely on Shanghai days having no clock changes.
    for (std::int64_t day = *first; store::shanghai_date(day).substr(0, 7) == month; day += 86400) {
        auto d = day_json(app.db, req.caller.id, day, today_start);
        workdays += d["isWorkday"].get<bool>() ? 1 : 0;
        const bool is_late = d["clockInStatus"] == "late";
        const bool is_early = d["clockOutStatus"] == "early";
        if (d["dayStatus"] == "present") {
            ++present;
            // A day without a clock-out has no early status, so it counts as normal if the arrival
            // was on time. A day both late and early adds to both of those totals.
            normal += !is_late && !is_early ? 1 : 0;
        }
        late += is_late ? 1 : 0;
        early += is_early ? 1 : 0;
        absent += d["dayStatus"] == "absent" ? 1 : 0;
        days.push_back(std::move(d));
    }
    return http::ok({{"month", month},
                     {"days", days},
                     {"schedule", schedule()},
                     {"summary",
                      {{"workdays", workdays},
                       {"present", present},
                       {"normal", normal},
                       {"late", late},
                       {"early", early},
                       {"absent", absent}}}});
}

// The first punch of a day clocks in; every later one sets the clock-out time.
ApiReply punch(AppContext& app, const ApiRequest& req) {
    const std::int64_t start = store::shanghai_day_start(req.now);
    const std::string date = store::shanghai_date(req.now);
    const std::string device =
        req.trimmed("deviceId").empty() ? req.device_id : req.trimmed("deviceId");
    // The update comes first and matches only a day already clocked in; when it changes no row,
    // this is the first punch and a row is inserted. A third punch overwrites the clock-out time
    // of the second.
    if (app.db.run("UPDATE attendance_days SET clock_out_at = ?, device_id = ? WHERE "
                   "employee_id = ? AND date = ? AND clock_in_at IS NOT NULL",
                   {req.now, device, req.caller.id, date}) == 0) {
        app.db.run(
            "INSERT INTO attendance_days (employee_id, date, clock_in_at, device_id) "
            "VALUES (?,?,?,?)",
            {req.caller.id, date, req.now, device});
    }
    return http::ok({{"today", day_json(app.db, req.caller.id, start, start)}});
}

}  // namespace

void register_attendance(http::Router& router) {
    using http::Access;
    router.get("/attendance/today", Access::kSignedIn, today);
    router.get("/attendance/month", Access::kSignedIn, month);
    router.post("/attendance/punch", Access::kSignedIn, punch);
}

}  // namespace api
