#include "core/update_signature.h"

#include <openssl/evp.h>

#include "base64.h"

namespace varnik {

struct Sha256Stream::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free};
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<State>()) {
    EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr);
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(std::string_view chunk) {
    EVP_DigestUpdate(state_->context.get(), chunk.data(), chunk.size());
}

Sha256Digest Sha256Stream::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context.get(), digest.data(), &length);
    return digest;
}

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
    return bytes && bytes->size() == 64;
}

bool verify_update_signature(const Ed25519PublicKey& key, std::uint32_t code,
                             const Sha256Digest& digest, std::string_view line) {
    const auto signature = wire::base64_decode_strict(line);
    if (!signature || signature->size() != 64) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> public_key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!public_key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1) {
        return false;
    }
    const std::string message = update_signed_message(code, digest);
    return EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

}  // namespace varnik
