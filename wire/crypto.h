#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// AES-256-GCM and the operating system's random source, each served by the
// platform's own crypto library (chosen by the build, one file per platform).
namespace wire {

using AesKey = std::array<std::uint8_t, 32>;
inline constexpr std::size_t kGcmNonceSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;

// Fills `out` from the operating system's random source.
bool random_bytes(std::uint8_t* out, std::size_t size);

// Encrypts `size` bytes of `plain` into `out` and writes the tag right after
// them, so `out` must hold size + kGcmTagSize bytes.
bool aes_gcm_seal(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* plain, std::size_t size, std::uint8_t* out);

// Decrypts `size` bytes of `cipher` into `out` when `tag` authenticates them
// and `aad`; false for any altered byte.
bool aes_gcm_open(const AesKey& key, const std::uint8_t* nonce, std::string_view aad,
                  const std::uint8_t* cipher, std::size_t size, const std::uint8_t* tag,
                  std::uint8_t* out);

}  // namespace wire
