/*
 * Creates the five demo accounts and gives the manager a PIN as well. Passwords and PIN are stored
 * as hashes, and a failed hash throws, which stops the seeding.
 */
#include <stdexcept>

#include "password_hash.h"
#include "seed.h"

namespace store {
namespace {

struct DemoEmployee {
    const char* username;
    const char* display_name;
    const char* group_type;
    std::optional<std::int64_t> manager_id;
    bool active;
    const char* work_phone;
    const char* phone;
};

// Turns an empty result from hash_secret into an exception, so no account is written without a
// hash.
std::string must_hash(const char* secret) {
    auto hash = hash_secret(secret);
    if (!hash) {
        throw std::runtime_error("no random source for demo passwords");
    }
    return *hash;
}

}  // namespace

void seed_people(Database& db) {
    // Order matters: the manager comes first because the staff rows name manager 1, and the other
    // seeders refer to employees by these positions.
    const DemoEmployee employees[] = {
        {"manager", "王建国", "manager", std::nullopt, true, "0539-8210001", "13905390001"},
        {"staff", "李晓梅", "staff", 1, true, "0539-8210012", "13905390012"},
        {"zhangwei", "张伟", "staff", 1, true, "0539-8210013", "13905390013"},
        {"chenjing", "陈静", "staff", 1, true, "", "13905390014"},
        {"liuyang", "刘洋", "staff", 1, false, "", "13905390015"},
    };
    for (const auto& e : employees) {
        db.run(
            "INSERT INTO employees (username, display_name, group_type, manager_id, active, "
            "password_hash, work_phone, phone) VALUES (?,?,?,?,?,?,?,?)",
            {e.username, e.display_name, e.group_type, e.manager_id, e.active,
             must_hash(kDemoPassword), e.work_phone, e.phone});
    }
    db.run("UPDATE employees SET pin_hash = ? WHERE username = 'manager'",
           {must_hash(kDemoManagerPin)});
}

}  // namespace store
