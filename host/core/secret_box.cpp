/*
 * Seals a secret into base64 text and opens it again. Both functions compute their offsets from
 * the same layout of nonce, cipher text and tag, and pass the same context, so a change to either
 * must be made in both or stored secrets stop opening.
 */
#include "core/secret_box.h"

#include "base64.h"
#include "crypto.h"

namespace varnik {
namespace {

// Binds a sealed secret to this use, so it cannot pass for other sealed data.
constexpr std::string_view kContext = "varnik-secret-v1";

const std::uint8_t* bytes_of(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

std::optional<std::string> seal_secret(const SecretKey& key, std::string_view plain) {
    wire::Bytes out(wire::kGcmNonceSize + plain.size() + wire::kGcmTagSize);
    // The nonce must be filled before the seal call reads it.
    if (!wire::random_bytes(out.data(), wire::kGcmNonceSize) ||
        !wire::aes_gcm_seal(key, out.data(), kContext, bytes_of(plain), plain.size(),
                            out.data() + wire::kGcmNonceSize)) {
        return std::nullopt;
    }
    return wire::base64_encode(out);
}

std::optional<std::string> open_secret(const SecretKey& key, std::string_view sealed) {
    const auto bytes = wire::base64_decode_strict(sealed);
    // Keeps the subtraction below from wrapping around. A text of exactly nonce plus tag passes
    // and stands for an empty secret.
    if (!bytes || bytes->size() < wire::kGcmNonceSize + wire::kGcmTagSize) {
        return std::nullopt;
    }
    const std::size_t cipher_size = bytes->size() - wire::kGcmNonceSize - wire::kGcmTagSize;
    std::string plain(cipher_size, '\0');
    if (!wire::aes_gcm_open(key, bytes->data(), kContext, bytes->data() + wire::kGcmNonceSize,
                            cipher_size, bytes->data() + bytes->size() - wire::kGcmTagSize,
                            reinterpret_cast<std::uint8_t*>(plain.data()))) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace varnik
