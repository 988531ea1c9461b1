/*
 * Fills the demo tables in one transaction, under a recursive lock that the called functions can
 * take again.
 */
#include "seed.h"

namespace store {

void seed_demo_data(Database& db, std::int64_t now) {
    auto guard = db.lock();
    db.run("BEGIN");
    // People come first because orders, contacts and other rows refer to employees.
    seed_people(db);
    seed_orders(db, now);
    seed_messages(db, now);
    seed_workbench(db, now);
    seed_contacts(db, now);
    seed_leads(db, now);
    db.run("COMMIT");
}

}  // namespace store
