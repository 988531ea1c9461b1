/*
 * Fills the lead pool for employees 1, 2 and 3 with rows in several states: offered, claimed,
 * assigned and followed up. Both kinds of lead start in one insert lambda, which writes the common
 * columns and returns the new id; the caller then sets the times that fit the state. Old-shipper
 * leads also get past deals and usual routes. The lambdas share one picker and one serial counter,
 * so the order of calls decides which values a lead receives.
 */
#include "seed.h"
#include "seed_random.h"
#include "shanghai_time.h"

namespace store {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

const char* const kNames[] = {"刘德海", "高翠兰", "林志伟", "郭建平", "谢春梅", "罗永福", "梁小燕",
                              "宋国庆", "唐振华", "韩立新", "冯德胜", "董海燕", "萧文博", "程红霞",
                              "曹永康", "袁秀珍", "邓建明", "许海波", "傅玉梅", "沈长江"};
const char* const kCities[] = {"临沂", "济南", "郑州", "石家庄", "徐州", "合肥", "武汉",
                               "长沙", "西安", "成都", "天津",   "潍坊", "苏州", "广州"};
const char* const kCargo[] = {"板材", "化肥", "日用百货", "钢材", "饮料", "建材", "机械配件"};
const char* const kLengths[] = {"6.8米", "9.6米", "13米", "17.5米"};

}  // namespace

void seed_leads(Database& db, std::int64_t now) {
    SeedPicker pick(4500);
    int serial = 0;
    // Captures by reference so that the picker and serial move on with each call. The serial picks
    // the name, sets the age in hours and spaces out the flags: remarks fall on 0, 4, 8 and hidden
    // deals on 4, 13, 22.
    auto insert = [&](const char* channel, std::optional<std::int64_t> employee,
                      const char* state) {
        const char* origin = kCities[pick.next(14)];
        const char* dest = kCities[pick.next(14)];
        db.run(
            "INSERT INTO leads (channel, employee_id, state, contact_name, contact_phone, "
            "cargo_name, weight_tons, vehicle_type, vehicle_length, origin, dest, "
            "freight_amount, remark, deal_hidden, created_at) VALUES "
            "(?,?,?,?,?,?,?, '高栏', ?,?,?,?,?,?,?)",
            {channel, employee, state, kNames[serial % 20], pick.mobile(), kCargo[pick.next(7)],
             static_cast<double>(8 + pick.next(25)), kLengths[pick.next(4)], origin, dest,
             static_cast<double>(2000 + pick.next(80) * 50),
             serial % 4 == 0 ? "急走，今天要装" : "", serial % 9 == 4, now - (serial + 1) * kHour});
        ++serial;
        return db.last_insert_id();
    };

    // Claim channel: offered to the staff account with live 24-hour windows.
    for (int i = 0; i < 8; ++i) {
        const std::int64_t id = insert("a1", 2, "offered");
        // The first seven windows close 2h17m to 14h17m from now in two-hour steps; the last
        // closed 20 minutes ago, which gives the list one expired offer.
        const std::int64_t deadline =
            i == 7 ? now - std::int64_t{20} * 60
                   : now + std::int64_t{i + 1} * 2 * kHour + std::int64_t{17} * 60;
        db.run("UPDATE leads SET claim_deadline = ? WHERE id = ?", {deadline, id});
    }
    for (int i = 0; i < 3; ++i) {
        const std::int64_t id = insert("a1", 2, "claimed");
        // These are serials 8 to 10, created 9 to 11 hours ago, so claim times of one to three
        // hours ago fall after creation.
        db.run("UPDATE leads SET claim_deadline = ?, claimed_at = ? WHERE id = ?",
               {now + 10 * kHour, now - (i + 1) * kHour, id});
    }
    for (int i = 0; i < 3; ++i) {
        const std::int64_t id = insert("a1", 3, "offered");
        db.run("UPDATE leads SET claim_deadline = ? WHERE id = ?", {now + 6 * kHour, id});
    }

    // Old-shipper channels: waiting for a call, about to be taken back, fed back.
    static const char* const kResults[] = {"booked", "idle", "has_cargo", "no_answer"};
    // The parity of i chooses the state: odd leads have been followed up, even ones still wait for
    // a call. Other remainders of i vary the dates.
    auto old_shipper = [&](const char* channel, std::int64_t employee, int i) {
        const bool followed = i % 2 == 1;
        const std::int64_t id = insert(channel, employee, followed ? "followed" : "assigned");
        if (followed) {
            // Some fed-back leads return to the pool within five days.
            const std::int64_t feedback_at = now - (i % 3 == 0 ? 12 : 3) * kDay;
            // Every result occurs; the booked calls fall due around now.
            const char* result = kResults[(i / 2) % 4];
            // Wrapping result in std::string compares text rather than pointers. Booked leads i =
            // 1, 9, 17 and 25 get calls at -1, +2, 0 and -2 hours from now; other results store an
            // empty time.
            db.run(
                "UPDATE leads SET assigned_at = ?, feedback_at = ?, reclaim_at = ?, result = ?, "
                "feedback_note = ?, next_contact_at = ? WHERE id = ?",
                {feedback_at - 2 * kDay, feedback_at, feedback_at + 15 * kDay, result,
                 "说月底还有一批货",
                 std::string(result) == "booked"
                     ? shanghai_date_time(now + (i % 5 - 2) * kHour).substr(0, 16)
                     : "",
                 id});
        } else {
            // Leads assigned 60 hours ago have 12 of their 72 hours left, and those assigned 6
            // hours ago have 66.
            const std::int64_t assigned = now - (i % 4 == 0 ? 60 : 6) * kHour;
            db.run("UPDATE leads SET assigned_at = ?, reclaim_at = ? WHERE id = ?",
                   {assigned, assigned + 3 * kDay, id});
        }
        // The count, 0 to 4, is drawn once in the loop header. Drawing it in the condition would
        // use up a value on each pass and move the limit.
        for (std::uint32_t d = 0, n = pick.next(5); d < n; ++d) {
            db.run(
                "INSERT INTO lead_deals (lead_id, origin, dest, cargo, vehicle, at, deal_price, "
                "profit) VALUES (?,?,?,?,?,?,?,?)",
                {id, kCities[pick.next(14)], kCities[pick.next(14)], kCargo[pick.next(7)],
                 std::string("高栏 ") + kLengths[pick.next(4)],
                 now - std::int64_t{d + 1} * 23 * kDay,
                 static_cast<double>(3000 + pick.next(60) * 100),
                 static_cast<double>(200 + pick.next(16) * 25)});
        }
        for (std::uint32_t r = 0, n = 1 + pick.next(3); r < n; ++r) {
            db.run("INSERT INTO lead_routes (lead_id, origin, dest, count) VALUES (?,?,?,?)",
                   {id, kCities[pick.next(14)], kCities[pick.next(14)],
                    static_cast<std::int64_t>(2 + pick.next(12))});
        }
    };
    const char* const channels[] = {"a", "a", "a", "b", "c", "d", "e"};
    // Seven channels is an odd number, so over the four rounds each slot meets both even and odd
    // i, and thus both waiting and followed-up leads.
    for (int i = 0; i < 28; ++i) {
        old_shipper(channels[i % 7], 2, i);
    }
    // The manager works a few claim-channel leads too, so both demo accounts see the pool.
    for (int i = 0; i < 2; ++i) {
        const std::int64_t id = insert("a1", 1, "offered");
        db.run("UPDATE leads SET claim_deadline = ? WHERE id = ?",
               {now + std::int64_t{i + 1} * 3 * kHour, id});
    }
    for (int i = 0; i < 6; ++i) {
        old_shipper(i < 4 ? "a" : "b", 1, i);
    }
}

}  // namespace store
