/*
 * Provides the random bytes and AES-256-GCM of crypto.h through OpenSSL's EVP interface. Each seal
 * or open runs one chain of calls on a fresh context, joined by && so that the first failure skips
 * the rest and yields false. The context is released on every path by its smart pointer.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "crypto.h"

namespace wire {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext new_context() { return {EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free}; }

// Looked up once: a lookup by name on every seal costs more than sealing a
// small body.
const EVP_CIPHER* aes_256_gcm() {
    // Kept for the life of the process and not freed. If the fetch fails, the built-in cipher
    // object is used instead.
    static const EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return fetched != nullptr ? fetched : EVP_aes_256_gcm();
}

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

bool random_bytes(std::uint8_t* out, std::size_t size) {
    // Failure may be 0 or -1, so the result is compared with 1 and not merely tested for non-zero.
    return RAND_bytes(out, static_cast<int>(size)) == 1;
}

bool aes_gcm_seal(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* plain, std::size_t size, std::uint8_t* out) {
    auto ctx = new_context();
    int len = 0;
    int final_len = 0;
    // The order matters: cipher first, then nonce length, then key and nonce. An update with a
    // null output feeds associated data, which must come before the text. The tag exists only
    // after the final step; for 100 bytes of text it lands at out[100] to out[115].
    return ctx && EVP_EncryptInit_ex(ctx.get(), aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonceSize, nullptr) == 1 &&
           EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
           EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes_of(aad),
                             static_cast<int>(aad.size())) == 1 &&
           EVP_EncryptUpdate(ctx.get(), out, &len, plain, static_cast<int>(size)) == 1 &&
           EVP_EncryptFinal_ex(ctx.get(), out + len, &final_len) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagSize, out + size) == 1;
}

bool aes_gcm_open(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* cipher, std::size_t size, const std::uint8_t* tag,
                  std::uint8_t* out) {
    auto ctx = new_context();
    int len = 0;
    int final_len = 0;
    // Mirrors the seal, but the expected tag is set before the final step, since that step
    // compares it. The text is already in `out` by then, so its content counts only when the
    // result is true.
    return ctx && EVP_DecryptInit_ex(ctx.get(), aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kGcmNonceSize, nullptr) == 1 &&
           EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
           EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes_of(aad),
                             static_cast<int>(aad.size())) == 1 &&
           EVP_DecryptUpdate(ctx.get(), out, &len, cipher, static_cast<int>(size)) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagSize,
                               const_cast<std::uint8_t*>(tag)) == 1 &&
           EVP_DecryptFinal_ex(ctx.get(), out + len, &final_len) == 1;
}

}  // namespace wire
