/*
 * Signs the terms of an upload and checks such signatures later. The secret is drawn once in the
 * constructor, and verify simply signs the presented terms again and compares, so a change to the
 * message built in sign affects both sides at once. Expiry is only part of the signed text here;
 * comparing it with the clock is left to the caller.
 */
#include "upload_signer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "envelope.h"

namespace http {

UploadSigner::UploadSigner() {
    if (!wire::random_bytes(secret_.data(), secret_.size())) {
        throw std::runtime_error("no random source for the upload signer");
    }
}

std::string UploadSigner::sign(const std::string& key, const std::string& content_type,
                               std::int64_t max_size, std::int64_t expires) const {
    // The line breaks keep neighbouring numbers apart: size 12 with expiry 3 would otherwise read
    // the same as size 1 with expiry 23.
    const std::string message = key + "\n" + content_type + "\n" + std::to_string(max_size) + "\n" +
                                std::to_string(expires);
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> mac{};
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &size);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kDigits[mac[i] >> 4];
        out += kDigits[mac[i] & 0x0f];
    }
    return out;
}

bool UploadSigner::verify(const std::string& key, const std::string& content_type,
                          std::int64_t max_size, std::int64_t expires,
                          const std::string& signature) const {
    const std::string expected = sign(key, content_type, max_size, expires);
    // The lengths must agree first, as CRYPTO_memcmp reads expected.size() bytes from both; it
    // takes the same time wherever they differ.
    return signature.size() == expected.size() &&
           CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) == 0;
}

}  // namespace http
