/*
 * Fills the contact book with cargo owners, drivers and their recent history, dating each row back
 * from now so the data looks fresh at any start. One fixed-seed picker supplies phones, notes and
 * plate digits, so adding or removing a draw changes the values that follow it. A running index
 * carries on through the three loops and sets ages and variety. Rows name employees by number, in
 * the order seed_people inserts them.
 */
#include <algorithm>

#include "seed.h"
#include "seed_random.h"
#include "shanghai_time.h"

namespace store {
namespace {

const char* const kOwnerNames[] = {"赵国强", "孙丽",   "周明",   "钱卫东", "吴海涛", "郑秀英",
                                   "冯建军", "陈立新", "蒋志刚", "韩梅",   "褚卫东", "王春来",
                                   "沈玉兰", "杨帆",   "朱宏亮", "秦建业", "尤国华", "许丽娟",
                                   "何平",   "吕志强", "施德胜", "张桂芳", "孔令军", "曹雪梅",
                                   "严建国", "华美玲", "金志远", "魏晓光", "陶然",   "姜红"};
const char* const kOwnerNotes[] = {"每周二、周五发钢材", "只要高栏，不要平板", "付款快，月结", "",
                                   "要开专票",           "老客户介绍的"};
const char* const kDriverNames[] = {"马国栋", "杨树林", "黄志强", "何建平", "罗海军",
                                    "梁永刚", "宋大伟", "郭春生", "许明亮", "唐建华"};

}  // namespace

void seed_contacts(Database& db, std::int64_t now) {
    SeedPicker pick(4100);
    // Employee 2 gets three of every five cargo owners, 18 of the 30. The two lookups further down
    // need at least two such rows.
    const std::int64_t owners[] = {2, 2, 2, 3, 5};
    int index = 0;
    for (const char* name : kOwnerNames) {
        const std::int64_t owner = owners[index % 5];
        // Braced arguments are evaluated left to right, so the phone is drawn before the note and
        // the sequence does not depend on the compiler.
        db.run(
            "INSERT INTO contacts (kind, name, phone, note, owner_employee_id, intake, "
            "created_at) VALUES ('owner', ?,?,?,?,?,?)",
            {name, pick.mobile(), kOwnerNotes[pick.next(6)], owner,
             index % 4 == 1 ? "order" : "self", now - std::int64_t{20 + index} * 86400});
        // Read this before the follow-up insert, which would replace the last id.
        const std::int64_t id = db.last_insert_id();
        // Two in three have a recent follow-up; the rest have gone stale.
        if (index % 3 != 2) {
            db.run(
                "INSERT INTO contact_follow_ups (contact_id, employee_id, content, created_at) "
                "VALUES (?,?,?,?)",
                {id, owner, "电话沟通，下周有货再联系", now - std::int64_t{index % 5 + 1} * 86400});
        }
        ++index;
    }
    for (const char* name : kDriverNames) {
        std::string plate = "鲁Q";
        for (int i = 0; i < 5; ++i) {
            plate += static_cast<char>('0' + pick.next(10));
        }
        // The index enters this loop at 30, so the drivers date from 40 to 49 days ago.
        db.run(
            "INSERT INTO contacts (kind, name, phone, plate, note, owner_employee_id, intake, "
            "created_at) VALUES ('driver', ?,?,?,?, 2, 'self', ?)",
            {name, pick.mobile(), plate, "9.6米高栏，常跑华北",
             now - std::int64_t{10 + index} * 86400});
        ++index;
    }
    // Ordering by id makes both picks repeatable: in a table that starts empty they are the
    // contacts from index 0 and 1.
    const auto first = db.row(
        "SELECT id, phone FROM contacts WHERE owner_employee_id = 2 AND "
        "kind = 'owner' ORDER BY id LIMIT 1");
    const auto second = db.row(
        "SELECT id, phone FROM contacts WHERE owner_employee_id = 2 AND "
        "kind = 'owner' ORDER BY id LIMIT 1 OFFSET 1");
    // The contact row keeps its old number; the proposed one is stored just in the change request.
    db.run(
        "INSERT INTO contact_phone_changes (contact_id, old_phone, new_phone, status, "
        "created_at) VALUES (?,?,?, 'pending', ?)",
        {(*first)["id"].get<std::int64_t>(), (*first)["phone"].get<std::string>(), pick.mobile(),
         now - 3600});
    db.run(
        "INSERT INTO contact_phone_changes (contact_id, old_phone, new_phone, status, "
        "review_note, created_at) VALUES (?,?,?, 'rejected', '新号码与货主身份不符', ?)",
        {(*second)["id"].get<std::int64_t>(), (*second)["phone"].get<std::string>(), pick.mobile(),
         now - std::int64_t{2} * 86400});
    // Later today in Shanghai, never tomorrow: the workbench lists it among today's contact
    // to-dos whatever the hour the demo starts.
    const std::int64_t last_minute_today = shanghai_day_start(now) + 86400 - 60;
    // At 10:00 this books 12:00. At 23:00 two hours on would be 01:00 tomorrow, so the cap gives
    // 23:59.
    const std::int64_t booked_at = std::min(now + std::int64_t{2} * 3600, last_minute_today);
    db.run(
        "INSERT INTO contact_appointments (contact_id, purpose, scheduled_at, created_at) "
        "VALUES (?, 'ship', ?, ?)",
        {(*first)["id"].get<std::int64_t>(), shanghai_date_time(booked_at).substr(0, 16),
         now - 86400});

    // The manager keeps a short book of their own, so the "mine" scope is not empty.
    const char* const manager_owners[] = {"邵建华", "毛丽萍", "贺永军", "邱海鹰"};
    // The index goes up inside the contact insert, so the follow-up sees the next value. On the
    // first pass the contact is 70 days old (30 + 40) and the follow-up two days old (41 % 4 + 1).
    for (const char* name : manager_owners) {
        db.run(
            "INSERT INTO contacts (kind, name, phone, note, owner_employee_id, intake, "
            "created_at) VALUES ('owner', ?,?,?, 1, 'self', ?)",
            {name, pick.mobile(), kOwnerNotes[pick.next(6)],
             now - std::int64_t{30 + index++} * 86400});
        // The argument list is built before this insert runs, so the last id is still the
        // contact's.
        db.run(
            "INSERT INTO contact_follow_ups (contact_id, employee_id, content, created_at) "
            "VALUES (?, 1, '年底前还有两车化肥要走', ?)",
            {db.last_insert_id(), now - std::int64_t{index % 4 + 1} * 86400});
    }
    db.run(
        "INSERT INTO contacts (kind, name, phone, plate, note, owner_employee_id, intake, "
        "created_at) VALUES ('driver', '彭志远', ?, '冀A7L362', '17.5米平板，跑长途', 1, "
        "'self', ?)",
        {pick.mobile(), now - std::int64_t{15} * 86400});
}

}  // namespace store
