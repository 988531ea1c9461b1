/*
 * Times a callable by its median run, and opens the AES-256-GCM core of a sealed envelope directly
 * with OpenSSL. The two are independent; a caller can wrap gcm_open in a lambda for median_seconds
 * to measure decryption without the envelope's JSON.
 */
#pragma once

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "envelope.h"

namespace varnik::bench {

using Clock = std::chrono::steady_clock;

// Median time of `run` over enough rounds to fill about half a second.
inline double median_seconds(const std::function<void()>& run) {
    std::vector<double> samples;
    const auto start = Clock::now();
    // Five samples are taken however slow `run` is, so a 200 ms call takes a full second; a 10 us
    // call stops at 20000 samples, after about 200 ms.
    while (samples.size() < 5 ||
           (Clock::now() - start < std::chrono::milliseconds(500) && samples.size() < 20000)) {
        const auto begin = Clock::now();
        run();
        samples.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// AES-256-GCM alone on sealed bytes, as the envelope runs it.
inline bool gcm_open(const wire::EnvelopeKey& key, const wire::Bytes& sealed,
                     const std::string& aad, std::string& plain) {
    // The layout is header, ciphertext, tag. `sealed` must hold at least the header and tag, or
    // this unsigned subtraction wraps.
    const std::size_t cipher_size =
        sealed.size() - wire::kEnvelopeHeaderSize - wire::kEnvelopeTagSize;
    plain.resize(cipher_size);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int final_len = 0;
    // GCM needs the associated data before the ciphertext and the tag before the final step.
    // `plain` is filled before the tag is checked, so its content counts only when this is true.
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), sealed.data() + 7) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                          sealed.data() + wire::kEnvelopeHeaderSize,
                          static_cast<int>(cipher_size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16,
                            const_cast<std::uint8_t*>(sealed.data() + sealed.size() - 16)) == 1 &&
        EVP_DecryptFinal_ex(ctx, nullptr, &final_len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

}  // namespace varnik::bench
