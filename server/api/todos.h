#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "http/api.h"
#include "store/database.h"

namespace api {

// The to-dos derived from the data: orders due for a call back, leads to
// claim, leads about to be taken back, booked calls, contact appointments due
// today and, for managers, pending reviews.
struct TodoSummary {
    nlohmann::json items = nlohmann::json::array();
    std::int64_t lead_count = 0;
    std::int64_t contact_count = 0;
    std::int64_t other_count = 0;
    std::int64_t review_count = 0;

    std::int64_t total() const { return lead_count + contact_count + other_count + review_count; }
};

TodoSummary collect_todos(store::Database& db, const http::Caller& caller, std::int64_t now);

}  // namespace api
