#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "http/api.h"
#include "store/database.h"

namespace api {

extern const char* const kContactColumns;

// The Contact record from a row selected with kContactColumns.
nlohmann::json contact_json(nlohmann::json row, std::int64_t now);

// A contact the caller may work on: their own, or for a manager one of their
// team's.
std::optional<nlohmann::json> reachable_contact(store::Database& db, std::int64_t contact_id,
                                                const http::Caller& caller);

std::string phone_digits(const std::string& text);

}  // namespace api
