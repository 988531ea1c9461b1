/*
 * Issues, looks up and ends sign-in sessions kept in the sessions table. A new token goes to the
 * caller in plain form while the table gets its digest, so a lookup must hash the presented token
 * the same way before it can find the row. Times are passed in as seconds, and the same clock has
 * to serve both issuing and resolving.
 */
#include "sessions.h"

#include <openssl/evp.h>

#include <array>

#include "envelope.h"

namespace http {
namespace {

std::string hex(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0f];
    }
    return out;
}

}  // namespace

std::string token_digest(const std::string& token) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // Hashes the token's text as given, that is the hex characters and not the raw bytes behind
    // them.
    EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return hex(digest.data(), size);
}

std::optional<std::string> issue_session(store::Database& db, std::int64_t employee_id,
                                         const std::string& device_id, std::int64_t now) {
    std::array<std::uint8_t, 32> raw{};
    if (!wire::random_bytes(raw.data(), raw.size())) {
        return std::nullopt;
    }
    // 32 random bytes become a token of 64 hex characters.
    const std::string token = hex(raw.data(), raw.size());
    // Expired rows are cleared at each sign-in, which keeps the table from growing without end.
    db.run("DELETE FROM sessions WHERE expires_at <= ?", {now});
    db.run("INSERT INTO sessions (token_hash, employee_id, device_id, expires_at) VALUES (?,?,?,?)",
           {token_digest(token), employee_id, device_id, now + kSessionSeconds});
    return token;
}

std::optional<Caller> resolve_session(store::Database& db, const std::string& token,
                                      std::int64_t now) {
    if (token.empty()) {
        return std::nullopt;
    }
    const std::string digest = token_digest(token);
    // The employee is read afresh on each call, so deactivation or a changed group takes effect on
    // the next request. A session whose expires_at equals now has already ended, in step with the
    // delete in issue_session.
    const auto row = db.row(
        "SELECT e.id AS id, e.group_type AS groupType FROM sessions s "
        "JOIN employees e ON e.id = s.employee_id "
        "WHERE s.token_hash = ? AND s.expires_at > ? AND e.active = 1",
        {digest, now});
    if (!row) {
        return std::nullopt;
    }
    return Caller{(*row)["id"].get<std::int64_t>(), (*row)["groupType"] == "manager", digest};
}

int revoke_sessions(store::Database& db, std::int64_t employee_id) {
    return db.run("DELETE FROM sessions WHERE employee_id = ?", {employee_id});
}

}  // namespace http
