/*
 * Checks the store without a server: secret hashing, Shanghai wall time, the demo data, parameter
 * binding and the bulk seed for one employee. Each database is in memory and belongs to one test,
 * so no rows are shared. The schema has to be created before the demo seed, and the demo seed runs
 * before the bulk one. Start times are fixed constants, so results don't depend on the day the
 * tests run.
 */
#include <gtest/gtest.h>

#include "store/database.h"
#include "store/password_hash.h"
#include "store/schema.h"
#include "store/seed.h"
#include "store/shanghai_time.h"

namespace {

// Hashing the same secret twice must give two different strings, or equal passwords would show in
// the table. The checks then cover the right secret, one that differs in its last character, and
// an empty one.
TEST(PasswordHash, VerifiesOnlyTheSameSecretAndSaltsEveryHash) {
    const auto first = store::hash_secret("demo1234");
    const auto second = store::hash_secret("demo1234");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->find("demo1234"), std::string::npos);
    EXPECT_TRUE(store::verify_secret("demo1234", *first));
    EXPECT_FALSE(store::verify_secret("demo1235", *first));
    EXPECT_FALSE(store::verify_secret("", *first));
}

TEST(PasswordHash, RefusesMalformedStoredValues) {
    // In turn: nothing, plain text, a second field of 0, a third field of punctuation, and another
    // algorithm name. The plain text equals the secret being checked, so a fallback to direct
    // comparison would be caught here.
    for (const char* stored : {"", "demo1234", "pbkdf2-sha256$0$AAAA$AAAA",
                               "pbkdf2-sha256$10$!!$AAAA", "md5$1$AAAA$AAAA"}) {
        EXPECT_FALSE(store::verify_secret("demo1234", stored)) << stored;
    }
}

TEST(ShanghaiTime, FormatsAndParsesWallTimeAtUtcPlusEight) {
    // 2026-12-15 16:00:00 UTC is 2026-12-16 00:00:00 in Shanghai.
    const std::int64_t t = 1797350400;
    EXPECT_EQ(store::shanghai_date_time(t), "2026-12-16 00:00:00");
    // One second before midnight still belongs to the 15th, while an hour after midnight goes back
    // to t as the start of its day.
    EXPECT_EQ(store::shanghai_date(t - 1), "2026-12-15");
    EXPECT_EQ(store::shanghai_day_start(t + 3600), t);
    // Seconds may be left out and count as 0, and either a space or a T may separate date and
    // time.
    EXPECT_EQ(store::parse_shanghai_date_time("2026-12-16 00:00"), t);
    EXPECT_EQ(store::parse_shanghai_date_time("2026-12-16T00:00:05"), t + 5);
    EXPECT_EQ(store::parse_shanghai_date("2026-12-16"), t);
}

TEST(ShanghaiTime, RefusesImpossibleDates) {
    // Besides the empty string, these are a day February lacks, hour 24, slashes, a trailing zone
    // letter and letters in place of digits. Parsing must refuse them, not roll them over to a
    // nearby valid time.
    for (const char* text : {"", "2026-02-30 10:00", "2026-12-16 24:00", "2026/12/16 10:00",
                             "2026-12-16 10:00:00Z", "abcd-ef-gh ij:kl"}) {
        EXPECT_FALSE(store::parse_shanghai_date_time(text)) << text;
    }
}

// GoogleTest builds a new fixture for each test, so each one starts from a freshly seeded
// database.
class SeededStore : public ::testing::Test {
  protected:
    void SetUp() override {
        store::create_schema(db);
        store::seed_demo_data(db, kNow);
    }
    // Midnight in Shanghai at the start of 2026-12-16, handed to the seed as the current time.
    static constexpr std::int64_t kNow = 1797350400;
    store::Database db{":memory:"};
};

TEST_F(SeededStore, HasTheDemoCompany) {
    // Most counts are lower bounds, so the demo data can grow. The single inactive employee and
    // the single manager are exact.
    EXPECT_GE(db.count("SELECT COUNT(*) FROM employees WHERE active = 1"), 3);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM employees WHERE active = 0"), 1);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM employees WHERE group_type = 'manager'"), 1);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM orders"), 75);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM reviews WHERE review_type = 'deal' AND state = "
                       "'pending'"),
              1);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM reviews WHERE review_type = 'invalid_source' AND "
                       "state = 'pending'"),
              1);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM orders WHERE owner_id IS NULL"), 1);
}

TEST_F(SeededStore, CoversEveryStatusAndStage) {
    // One query per value, so a failure names the status or stage that has no order. Stages count
    // only on orders that are being followed.
    for (const char* status :
         {"order_pending_accept", "order_following", "order_deal_pending_review",
          "order_invalid_source_pending_review", "order_completed", "order_cancelled",
          "order_invalid_source", "order_timeout_reassigned"}) {
        EXPECT_GT(db.count("SELECT COUNT(*) FROM orders WHERE status = ?", {status}), 0) << status;
    }
    for (const char* stage :
         {"lp_inquiry", "lp_driver_assigned", "lp_loading", "lp_in_transit", "lp_delivered"}) {
        EXPECT_GT(db.count("SELECT COUNT(*) FROM orders WHERE status = 'order_following' AND "
                           "logistics_progress = ?",
                           {stage}),
                  0)
            << stage;
    }
}

TEST_F(SeededStore, KeepsNoSecretInTheClearAndNoPinForStaff) {
    // The columns are compared with the plain secrets themselves, so a match would mean one was
    // stored unhashed. A NULL pin_hash compares as NULL and is not counted.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM employees WHERE password_hash = ? OR pin_hash = ?",
                       {store::kDemoPassword, store::kDemoManagerPin}),
              0);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM employees WHERE username = 'staff' AND pin_hash IS "
                       "NOT NULL"),
              0);
}

TEST_F(SeededStore, PendingDeadlinesAreRelativeToTheStartTime) {
    // At least one pending order must fall due within the four hours (14,400 s) after the start,
    // so that it has not already expired when the demo opens.
    EXPECT_GT(db.count("SELECT COUNT(*) FROM orders WHERE status = 'order_pending_accept' AND "
                       "deadline_at > ? AND deadline_at < ?",
                       {kNow, kNow + std::int64_t{4} * 3600}),
              0);
}

// The demo's contact to-do is an appointment on the Shanghai day the demo starts, at any hour.
TEST(SeededAppointment, FallsOnTheShanghaiDayOfTheStart) {
    constexpr std::int64_t kMidnight = 1797350400;
    constexpr std::int64_t kMinute = 60;
    constexpr std::int64_t kHour = 60 * kMinute;
    // The starts are 09:00, 22:40 and 23:59:40. An appointment set at a fixed distance after the
    // start would pass the first and slip into the next day for the last, which is 20 seconds
    // before midnight.
    for (const std::int64_t start : {kMidnight + 9 * kHour, kMidnight + 22 * kHour + 40 * kMinute,
                                     kMidnight + 24 * kHour - 20}) {
        store::Database db{":memory:"};
        store::create_schema(db);
        store::seed_demo_data(db, start);
        const auto booked = db.row("SELECT scheduled_at FROM contact_appointments LIMIT 1");
        ASSERT_TRUE(booked.has_value());
        // The first ten characters are the date, as in 2026-12-16.
        EXPECT_EQ((*booked)["scheduled_at"].get<std::string>().substr(0, 10),
                  store::shanghai_date_time(start).substr(0, 10))
            << store::shanghai_date_time(start);
    }
}

TEST(Database, BindsValuesSoQuotesStayData) {
    store::Database db(":memory:");
    db.run("CREATE TABLE t (v TEXT)");
    // Pasted into the SQL text, the quote would end the literal and the rest would drop the table.
    // Bound as a value it comes back unchanged, and the SELECT also shows that the table still
    // exists.
    const std::string hostile = "x'); DROP TABLE t; --";
    db.run("INSERT INTO t (v) VALUES (?)", {hostile});
    const auto row = db.row("SELECT v FROM t");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["v"], hostile);
}

}  // namespace

namespace {

TEST(BusyEmployeeSeed, FillsEveryListOfThatEmployeeOnlyAndKeepsCopiesApart) {
    store::Database db(":memory:");
    store::create_schema(db);
    store::seed_demo_data(db, 1797350400);
    // Taken before the bulk seed to show that other owners' orders stay as they were. Orders
    // without an owner are not in this count, because NULL <> 2 is not true in SQL.
    const auto others_before = db.count("SELECT COUNT(*) FROM orders WHERE owner_id <> 2");
    store::seed_busy_employee(db, 2);

    // The numbers are totals for employee 2, with any demo rows included, not the number of rows
    // added. The last two queries are yes-or-no checks that yield 1 when they hold. The final one
    // looks for copied orders whose shipper name is an original name plus a suffix after '·',
    // where the original has deals and the copy has none; there must be no such order.
    const std::pair<const char*, std::int64_t> expected[] = {
        {"SELECT COUNT(*) FROM orders WHERE owner_id = 2", 2000},
        {"SELECT COUNT(*) FROM contacts WHERE owner_employee_id = 2", 2000},
        {"SELECT COUNT(*) FROM leads WHERE employee_id = 2", 1000},
        {"SELECT COUNT(*) FROM notifications WHERE employee_id = 2", 500},
        {"SELECT COUNT(*) FROM memos WHERE employee_id = 2", 200},
        // Every tab has orders, and the copied shippers have deal histories.
        {"SELECT COUNT(DISTINCT status) >= 5 FROM orders WHERE owner_id = 2", 1},
        {"SELECT COUNT(*) = 0 FROM orders o WHERE owner_id = 2 AND order_no LIKE 'BZ%' AND NOT "
         "EXISTS (SELECT 1 FROM shipper_deals d WHERE d.shipper_name = o.shipper_name) AND "
         "EXISTS (SELECT 1 FROM shipper_deals d WHERE o.shipper_name LIKE d.shipper_name || '·%')",
         1},
    };
    for (const auto& [sql, count] : expected) {
        EXPECT_EQ(db.count(sql), count) << sql;
    }
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM orders WHERE owner_id <> 2"), others_before);
    // Seeding again adds nothing.
    const auto deals = db.count("SELECT COUNT(*) FROM shipper_deals");
    // The totals must stand still on a second run, so the seed has to fill up to its targets and
    // not add a fixed amount.
    store::seed_busy_employee(db, 2);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM orders WHERE owner_id = 2"), 2000);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM shipper_deals"), deals);
}

}  // namespace
