#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base64.h"
#include "crypto.h"
#include "json_text.h"
#include "result.h"

namespace wire {

using EnvelopeKey = AesKey;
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

// The same envelope as its JSON text, {"d":...,"v":1}, built directly.
Result<std::string> seal_envelope_text(const EnvelopeKey& key, std::string_view method,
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

// An opened envelope's content as checked JSON text, with what the success
// rule needs to know about it: whether it is an object whose `ok` is true.
struct OpenedText {
    JsonText json;
    JsonFacts facts;
};

// The same rules applied to the envelope's JSON text as it came off the
// network; a text that is not JSON fails as kVersion, like any non-object.
// The usual form is read without building a tree of the envelope.
Result<OpenedText, OpenError> open_envelope_text(const EnvelopeKey& key, std::string_view method,
                                                 std::string_view api_path,
                                                 std::string_view envelope, std::int64_t now_unix);

// The text of `d` when `envelope` is in the form a sender writes: an object
// with exactly the members "v" (the number 1) and "d" (a string), in either
// order, with any white space; nothing for any other form. `d` is taken as
// it stands, so only a text that then decodes as base64 is known to be an
// escape-free JSON string.
std::optional<std::string_view> usual_envelope_d(std::string_view envelope);

}  // namespace wire
