#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace api {

// Adds a notification to an employee's messages centre.
// `category` says what it is about; `ref_type` what its button opens.
struct Notice {
    std::string kind;
    std::string category;
    std::string title;
    std::string content;
    std::string ref_type;
    std::optional<std::int64_t> order_id;
};

void notify(store::Database& db, std::int64_t employee_id, const Notice& notice, std::int64_t now);

}  // namespace api
