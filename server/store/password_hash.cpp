/*
 * Turns a secret into a self-describing text and checks a secret against such a text.
 * hash_secret() draws a fresh salt, so hashing the same secret twice gives different texts.
 * verify_secret() reads salt and iteration count back from the stored text, derives again and
 * compares.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <vector>

#include "base64.h"
#include "envelope.h"

namespace store {
namespace {

// Applies to new hashes only: stored ones carry their own count, so changing this leaves them
// verifiable.
constexpr int kIterations = 60000;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::optional<wire::Bytes> derive(std::string_view secret, const wire::Bytes& salt,
                                  int iterations) {
    wire::Bytes out(kHashSize);
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        return std::nullopt;
    }
    return out;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        // With no further separator, npos makes substr take the rest. "a$$b" gives "a", "" and
        // "b", so empty fields still count.
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

}  // namespace

std::optional<std::string> hash_secret(std::string_view secret) {
    wire::Bytes salt(kSaltSize);
    if (!wire::random_bytes(salt.data(), salt.size())) {
        return std::nullopt;
    }
    const auto hash = derive(secret, salt, kIterations);
    if (!hash) {
        return std::nullopt;
    }
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" +
           wire::base64_encode(salt) + "$" + wire::base64_encode(*hash);
}

bool verify_secret(std::string_view secret, std::string_view stored) {
    const auto parts = split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) {
        return false;
    }
    int iterations = 0;
    const auto [end, ec] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // from_chars stops at the first non-digit, so "60000x" parses as 60000; the end check rejects
    // it.
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1) {
        return false;
    }
    const auto salt = wire::base64_decode_strict(parts[2]);
    const auto expected = wire::base64_decode_strict(parts[3]);
    // The comparison below reads kHashSize bytes from both sides, so a shorter stored hash must be
    // refused here.
    if (!salt || !expected || expected->size() != kHashSize) {
        return false;
    }
    const auto actual = derive(secret, *salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike an ordinary comparison.
    return actual && CRYPTO_memcmp(actual->data(), expected->data(), kHashSize) == 0;
}

const std::string& decoy_hash() {
    // Built once, on the first call, which therefore costs a derivation of its own. The fallback
    // names the same scheme and iteration count.
    static const std::string decoy = hash_secret("decoy").value_or(
        std::string(kScheme) + "$" + std::to_string(kIterations) + "$AAAAAAAAAAAAAAAAAAAAAA==$" +
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    return decoy;
}

}  // namespace store
