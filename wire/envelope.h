#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base64.h"
#include "result.h"

namespace wire {

using EnvelopeKey = std::array<std::uint8_t, 32>;
using Nonce = std::array<std::uint8_t, 12>;

inline constexpr std::int64_t kEnvelopeWindowSeconds = 300;
inline constexpr std::size_t kEnvelopeHeaderSize = 19;
inline constexpr std::size_t kEnvelopeTagSize = 16;

// "DV1|" + upper-case method + "|" + "/api/v1" path + "|" + seal time.
std::string associated_data(std::string_view method, std::string_view api_path,
                            std::uint32_t sealed_at);

// Seal time as an unsigned 32-bit count of Unix seconds, 0 before 1970.
std::uint32_t seal_time_from_unix(std::int64_t unix_seconds);

// The sealed bytes for a given nonce and time; deterministic, for vectors.
Bytes seal_bytes(const EnvelopeKey& key, std::string_view method, std::string_view api_path,
                 std::string_view plain, std::uint32_t sealed_at, const Nonce& nonce);

// {"v":1,"d":base64(sealed bytes)} with a fresh nonce from the OS random
// source; fails only when that source fails.
Result<nlohmann::json> seal_envelope(const EnvelopeKey& key, std::string_view method,
                                     std::string_view api_path, std::string_view plain,
                                     std::int64_t now_unix);

enum class OpenError {
    kVersion,
    kEncoding,
    kTooShort,
    kMagic,
    kStale,
    kAuthentication,
    kNotJson,
};

// Opens an envelope received for `method` and `api_path`, checking every rule
// in order; the first failed check names the reason.
Result<nlohmann::json, OpenError> open_envelope(const EnvelopeKey& key, std::string_view method,
                                                std::string_view api_path,
                                                const nlohmann::json& envelope,
                                                std::int64_t now_unix);

// Fills `out` from the operating system's random source.
bool random_bytes(std::uint8_t* out, std::size_t size);

}  // namespace wire
