#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.h"

namespace api {

// The `employee` member of the login and me answers.
nlohmann::json employee_json(store::Database& db, std::int64_t employee_id);
// The `deviceLock` member, seen from the asking computer.
nlohmann::json device_lock_json(store::Database& db, std::int64_t employee_id,
                                const std::string& device_id);
std::int64_t pending_accept_count(store::Database& db, std::int64_t employee_id);

}  // namespace api
