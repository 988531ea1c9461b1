/*
 * Fills the attendance and memo tables with sample rows placed relative to `now`. Four employees
 * get a clock-in and a clock-out on weekdays of the 40 days before today, with some days left out,
 * and five memos follow. Days are counted as Shanghai midnights, so the stored date and the clock
 * times agree.
 */
#include <chrono>

#include "seed.h"
#include "seed_random.h"
#include "shanghai_time.h"

namespace store {
namespace {

bool weekday(std::int64_t day_start) {
    // A Shanghai midnight is 16:00 UTC of the day before; adding the offset first makes the
    // division give the Shanghai date.
    const std::chrono::sys_days day{
        std::chrono::days{(day_start + kShanghaiOffsetSeconds) / 86400}};
    return std::chrono::weekday{day}.iso_encoding() <= 5;
}

}  // namespace

void seed_workbench(Database& db, std::int64_t now) {
    SeedPicker pick(5300);
    const std::int64_t today = shanghai_day_start(now);
    for (std::int64_t employee = 1; employee <= 4; ++employee) {
        for (int back = 40; back >= 1; --back) {
            const std::int64_t day = today - std::int64_t{back} * 86400;
            if (!weekday(day)) {
                continue;
            }
            const std::uint32_t roll = pick.next(20);
            if (roll == 0) {
                continue;  // an absent day
            }
            // Roll 1 clocks in at 9:20 (8:30 plus 50 minutes); roll 2 clocks out at 17:20 (18:00
            // less 40).
            const std::int64_t in_at = day + std::int64_t{8} * 3600 + std::int64_t{30} * 60 +
                                       std::int64_t{roll == 1 ? 50u : pick.next(28)} * 60;
            const std::int64_t out_at = day + std::int64_t{18} * 3600 +
                                        (roll == 2 ? -40 : std::int64_t{pick.next(60)}) * 60;
            db.run(
                "INSERT INTO attendance_days (employee_id, date, clock_in_at, clock_out_at, "
                "device_id) VALUES (?,?,?,?,'seed')",
                {employee, shanghai_date(day), in_at, out_at});
        }
    }
    const char* const memos[] = {
        "周三前给临沂鑫源回电话，确认下批钢材的装货时间",
        "寿光蔬菜走冷藏车，提醒司机提前预冷到 2℃",
        "月底前把 11 月的回单全部补传\n还差 3 张",
        "郑州万通要开专票，下单时备注税号",
    };
    std::int64_t age = 3600;
    for (const char* text : memos) {
        db.run(
            "INSERT INTO memos (employee_id, text, device_id, created_at, updated_at) "
            "VALUES (2, ?, 'seed', ?, ?)",
            {text, now - age * 5, now - age});
        // The ages run 1, 4, 16 and 64 hours; creation lies five times as far back, so it precedes
        // the update.
        age *= 4;
    }
    db.run(
        "INSERT INTO memos (employee_id, text, device_id, created_at, updated_at) "
        "VALUES (1, '周五组会：复盘本月纠错单，陈静的回单补传情况', 'seed', ?, ?)",
        {now - std::int64_t{5} * 86400, now - std::int64_t{2} * 3600});
}

}  // namespace store
