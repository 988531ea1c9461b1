#include "core/secret_box.h"

#include <openssl/evp.h>

#include <memory>

#include "base64.h"
#include "envelope.h"

namespace varnik {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds a sealed secret to this use, so it cannot pass for other sealed data.
constexpr std::string_view kContext = "varnik-secret-v1";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::string> seal_secret(const SecretKey& key, std::string_view plain) {
    wire::Bytes out(kNonceSize + plain.size() + kTagSize);
    if (!wire::random_bytes(out.data(), kNonceSize)) {
        return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final_length = 0;
    unsigned char* cipher = out.data() + kNonceSize;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes_of(kContext),
                          static_cast<int>(kContext.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher, &length, bytes_of(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher + length, &final_length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) !=
            1) {
        return std::nullopt;
    }
    return wire::base64_encode(out);
}

std::optional<std::string> open_secret(const SecretKey& key, std::string_view sealed) {
    const auto bytes = wire::base64_decode_strict(sealed);
    if (!bytes || bytes->size() < kNonceSize + kTagSize) {
        return std::nullopt;
    }
    const std::size_t cipher_size = bytes->size() - kNonceSize - kTagSize;
    std::string plain(cipher_size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    wire::Bytes tag(bytes->end() - kTagSize, bytes->end());
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final_length = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes->data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes_of(kContext),
                          static_cast<int>(kContext.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &length, bytes->data() + kNonceSize,
                          static_cast<int>(cipher_size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + length, &final_length) != 1) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace varnik
