#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "http/api.h"
#include "store/database.h"

namespace api {

// No account name is longer; failures under longer names are not kept.
inline constexpr std::size_t kMaxUsernameBytes = 64;
inline constexpr const char* kTooManyFailures = "登录失败次数过多，请 10 分钟后再试";

// Wrong login passwords per account name, at sign-in and behind a session
// alike: five within ten minutes block the account for ten minutes.
bool login_blocked(store::Database& db, const std::string& username, std::int64_t now);
void record_failed_login(store::Database& db, const std::string& username, std::int64_t now);
void forget_failed_logins(store::Database& db, const std::string& username);

// Checks the signed-in caller's login password, hashing outside the store's
// lock (call it without holding the lock); a wrong one counts toward the
// lockout. Answers the refusal (429 while blocked, else 400 with
// `wrong_message`), or nothing when the password is right.
std::optional<http::ApiReply> check_login_password(store::Database& db, std::int64_t employee_id,
                                                   const std::string& password,
                                                   const std::string& wrong_message,
                                                   std::int64_t now);

}  // namespace api
