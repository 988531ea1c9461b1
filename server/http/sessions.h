#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api.h"
#include "store/database.h"

namespace http {

inline constexpr std::int64_t kSessionSeconds = std::int64_t{7} * 24 * 3600;

// Only a SHA-256 of each token is stored, so the table alone signs nobody in.
std::string token_digest(const std::string& token);
std::optional<std::string> issue_session(store::Database& db, std::int64_t employee_id,
                                         const std::string& device_id, std::int64_t now);
std::optional<Caller> resolve_session(store::Database& db, const std::string& token,
                                      std::int64_t now);
// Ends every session of the employee; answers how many ended.
int revoke_sessions(store::Database& db, std::int64_t employee_id);

}  // namespace http
