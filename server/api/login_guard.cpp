/*
 * Limits wrong login passwords through one login_failures row per account name, holding a failure
 * count, the start of its window and the end of a block. check_login_password counts the attempt
 * as failed in a first transaction, verifies the password after it, and clears the count in a
 * second transaction if the password was right. The window starts at the first failure and does
 * not move with later ones.
 */
#include "login_guard.h"

#include "store/password_hash.h"
#include "store/transaction.h"

namespace api {
namespace {

constexpr int kMaxFailedLogins = 5;
constexpr std::int64_t kFailureWindowSeconds = 600;
constexpr std::int64_t kBlockSeconds = 600;

}  // namespace

bool login_blocked(store::Database& db, const std::string& username, std::int64_t now) {
    return db.count("SELECT COUNT(*) FROM login_failures WHERE username = ? AND blocked_until > ?",
                    {username, now}) > 0;
}

void record_failed_login(store::Database& db, const std::string& username, std::int64_t now) {
    // Rows whose window and block have both passed would count from zero anyway.
    db.run("DELETE FROM login_failures WHERE window_start + ? < ? AND blocked_until <= ?",
           {kFailureWindowSeconds, now, now});
    // Comes after the clean-up, so old rows go even when this name is too long to keep.
    if (username.size() > kMaxUsernameBytes) {
        return;
    }
    // Puts the row into a current window: a new name, or one whose 600 seconds have passed, starts
    // at 0, and the next statement adds this failure. At failures = 4 that makes 5, so
    // blocked_until becomes now + 600.
    db.run(
        "INSERT INTO login_failures (username, failures, window_start) VALUES (?, 0, ?) ON "
        "CONFLICT(username) DO UPDATE SET failures = CASE WHEN window_start + ? < ? THEN 0 ELSE "
        "failures END, window_start = CASE WHEN window_start + ? < ? THEN ? ELSE window_start END",
        {username, now, kFailureWindowSeconds, now, kFailureWindowSeconds, now, now});
    db.run(
        "UPDATE login_failures SET failures = failures + 1, blocked_until = CASE WHEN failures + 1 "
        ">= ? THEN ? ELSE blocked_until END WHERE username = ?",
        {kMaxFailedLogins, now + kBlockSeconds, username});
}

void forget_failed_logins(store::Database& db, const std::string& username) {
    db.run("DELETE FROM login_failures WHERE username = ?", {username});
}

std::optional<http::ApiReply> check_login_password(store::Database& db, std::int64_t employee_id,
                                                   const std::string& password,
                                                   const std::string& wrong_message,
                                                   std::int64_t now) {
    std::string username;
    std::string hash;
    if (auto refused = store::in_transaction(db, [&]() -> std::optional<http::ApiReply> {
            const auto row =
                db.row("SELECT username, password_hash AS hash FROM employees WHERE id = ?",
                       {employee_id});
            if (!row) {
                return http::bad_request(wrong_message);
            }
            username = (*row)["username"];
            hash = (*row)["hash"];
            if (login_blocked(db, username, now)) {
                return http::refuse(429, kTooManyFailures);
            }
            // Counted before the slow check, so that checks running side by
            // side cannot pass the limit; a right password takes it back.
            record_failed_login(db, username, now);
            return std::nullopt;
        })) {
        return refused;
    }
    const bool right = store::verify_secret(password, hash);
    return store::in_transaction(db, [&]() -> std::optional<http::ApiReply> {
        // The hash was read before the slow check. If the password was changed meanwhile, the old
        // one is refused and its count stands.
        const bool unchanged =
            db.count("SELECT COUNT(*) FROM employees WHERE id = ? AND password_hash = ?",
                     {employee_id, hash}) > 0;
        if (!right || !unchanged) {
            return http::bad_request(wrong_message);
        }
        // Clears the whole row: after four earlier failures this right attempt had raised the
        // count to 5 and set a block, and both go.
        forget_failed_logins(db, username);
        return std::nullopt;
    });
}

}  // namespace api
