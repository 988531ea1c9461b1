#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace varnik {

using Sha256Digest = std::array<std::uint8_t, 32>;
// An ECDSA P-256 public key as its X and Y coordinates, 32 bytes each,
// big-endian: a scheme both platforms' own crypto libraries can check.
using UpdatePublicKey = std::array<std::uint8_t, 64>;
// r and s, 32 bytes each, big-endian.
using UpdateSignature = std::array<std::uint8_t, 64>;

// Streams the downloaded program through SHA-256 chunk by chunk; served by
// the platform's crypto library.
class Sha256Stream {
  public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void add(std::string_view chunk);
    Sha256Digest finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// ECDSA P-256 over the SHA-256 of `message`, by the platform's crypto library.
bool verify_p256_sha256(const UpdatePublicKey& key, std::string_view message,
                        const UpdateSignature& signature);

// What the signing tool signs: the version code and the program's digest,
// so that an old signed program cannot be offered under a newer code.
std::string update_signed_message(std::uint32_t code, const Sha256Digest& digest);

// Line 4 of the version file: the 64-byte signature in base64.
bool is_well_formed_update_signature(std::string_view line);

bool verify_update_signature(const UpdatePublicKey& key, std::uint32_t code,
                             const Sha256Digest& digest, std::string_view line);

}  // namespace varnik
