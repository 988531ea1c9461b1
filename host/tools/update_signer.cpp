/*
 * Signs a message through OpenSSL and turns the variable-length DER result into a fixed 64 bytes,
 * r followed by s, returning nullopt when a step fails.
 */
#include "update_signer.h"

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <memory>
#include <vector>

namespace varnik {

std::optional<UpdateSignature> sign_p256_sha256(EVP_PKEY* key, std::string_view message) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    std::size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    // With a null output buffer, EVP_DigestSign reports the largest size the signature may need.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, data, message.size()) != 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> der(length);
    // This call sets length to the bytes really written, which may be fewer than the buffer holds.
    if (EVP_DigestSign(context.get(), der.data(), &length, data, message.size()) != 1) {
        return std::nullopt;
    }
    // d2i_ECDSA_SIG advances the pointer it is given, so it gets a copy.
    const unsigned char* read = der.data();
    const std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(
        d2i_ECDSA_SIG(nullptr, &read, static_cast<long>(length)), &ECDSA_SIG_free);
    UpdateSignature signature{};
    // Padding keeps s at offset 32: a 31-byte r gets one leading zero byte.
    if (!sig || BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), signature.data(), 32) != 32 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), signature.data() + 32, 32) != 32) {
        return std::nullopt;
    }
    return signature;
}

}  // namespace varnik
