#pragma once

#include <cstdint>

#include "database.h"

namespace store {

// Demo accounts; demo data, listed in the README, not secrets of the product.
inline constexpr const char* kDemoPassword = "demo1234";
inline constexpr const char* kDemoManagerPin = "1357";

// Fills a fresh schema with the demo company; times are relative to `now`
// so deadlines and reclaim countdowns are live.
void seed_demo_data(Database& db, std::int64_t now);

void seed_people(Database& db);
void seed_orders(Database& db, std::int64_t now);
void seed_messages(Database& db, std::int64_t now);
void seed_workbench(Database& db, std::int64_t now);
void seed_contacts(Database& db, std::int64_t now);
void seed_leads(Database& db, std::int64_t now);

// For the benchmarks only, never the demo: one employee with a long history
// (2,000 orders across the tabs, 2,000 contacts, 1,000 leads, 500
// notifications, 200 memos), copied from that employee's demo rows.
void seed_busy_employee(Database& db, std::int64_t employee_id);

}  // namespace store
