#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace store {

// Salted PBKDF2-HMAC-SHA256, stored as "pbkdf2-sha256$iterations$salt$hash"
// (salt and hash in base64). Used for login passwords and desktop-lock PINs.
std::optional<std::string> hash_secret(std::string_view secret);
bool verify_secret(std::string_view secret, std::string_view stored);

// A stored hash with the same work as a real one, checked in place of an
// unknown account's so that the answer's time does not tell which names exist.
const std::string& decoy_hash();

}  // namespace store
