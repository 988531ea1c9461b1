#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace http {

// Signs short-lived upload paths with a key made at start-up, so a signed
// address dies with the process.
class UploadSigner {
  public:
    static constexpr std::int64_t kLifetimeSeconds = 600;

    UploadSigner();
    // Hex HMAC-SHA256 over the key, content type, size limit and expiry.
    std::string sign(const std::string& key, const std::string& content_type, std::int64_t max_size,
                     std::int64_t expires) const;
    bool verify(const std::string& key, const std::string& content_type, std::int64_t max_size,
                std::int64_t expires, const std::string& signature) const;

  private:
    std::array<std::uint8_t, 32> secret_{};
};

}  // namespace http
