/*
 * Builds the exact text a signature covers and checks a base64 signature line against it. The
 * shape check and the full check demand the same strict decoding and length, so a line refused by
 * the first cannot pass the second.
 */
#include "core/update_signature.h"

#include <algorithm>

#include "base64.h"

namespace varnik {

// Code 12 gives the fixed first line, then "12", then 64 lower-case hex digits with no line break
// after them.
std::string update_signed_message(std::uint32_t code, const Sha256Digest& digest) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string message = "varnik-desktop-update\n" + std::to_string(code) + "\n";
    for (const auto byte : digest) {
        message += kHex[byte >> 4];
        message += kHex[byte & 0x0F];
    }
    return message;
}

bool is_well_formed_update_signature(std::string_view line) {
    const auto bytes = wire::base64_decode_strict(line);
    return bytes && bytes->size() == UpdateSignature{}.size();
}

bool verify_update_signature(const UpdatePublicKey& key, std::uint32_t code,
                             const Sha256Digest& digest, std::string_view line) {
    const auto bytes = wire::base64_decode_strict(line);
    UpdateSignature signature{};
    if (!bytes || bytes->size() != signature.size()) {
        return false;
    }
    std::copy(bytes->begin(), bytes->end(), signature.begin());
    return verify_p256_sha256(key, update_signed_message(code, digest), signature);
}

}  // namespace varnik
