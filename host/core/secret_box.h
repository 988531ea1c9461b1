#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crypto.h"

namespace varnik {

using SecretKey = wire::AesKey;

// AES-256-GCM with a fresh random nonce; base64 of nonce, cipher text and tag.
// Empty only when the random source fails.
std::optional<std::string> seal_secret(const SecretKey& key, std::string_view plain);

// Empty when the text is not one this key sealed, or was altered.
std::optional<std::string> open_secret(const SecretKey& key, std::string_view sealed);

}  // namespace varnik
