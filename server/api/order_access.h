#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "http/api.h"
#include "result.h"
#include "store/database.h"

namespace api {

// The caller's own order row (kOrderColumns), or the answer refusing it: 404
// when the caller cannot see it, 403 when it is a team member's.
wire::Result<nlohmann::json, http::ApiReply> own_order(store::Database& db, std::int64_t order_id,
                                                       const http::Caller& caller);

void add_order_follow_up(store::Database& db, std::int64_t order_id, std::int64_t employee_id,
                         const std::string& content, const std::string& follow_type,
                         std::int64_t now);

// {"order": ...} of the order as the caller sees it now.
http::ApiReply order_answer(store::Database& db, std::int64_t order_id, const http::Caller& caller,
                            std::int64_t now);

void set_order_status(store::Database& db, std::int64_t order_id, const std::string& status,
                      std::int64_t now);

}  // namespace api
