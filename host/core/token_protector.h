#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/secret_box.h"
#include "result.h"

namespace varnik {

// Where the per-user keys that protect the session token come from; each
// source has a one-letter tag written into the protected text, so a token is
// always opened with the key it was sealed under.
class TokenKeySource {
  public:
    virtual ~TokenKeySource() = default;
    // The key for new protections and its tag; empty when none is available.
    virtual std::optional<std::pair<char, SecretKey>> current_key() = 0;
    virtual std::optional<SecretKey> key_for(char tag) = 0;
};

inline constexpr std::string_view kProtectError = "0:无法保护登录凭证";
inline constexpr std::string_view kUnprotectError = "0:登录凭证无法读取";

class TokenProtector {
  public:
    explicit TokenProtector(TokenKeySource& keys) : keys_(keys) {}

    // Opaque text, safe to keep in the UI's local storage.
    wire::Result<std::string> protect(std::string_view plain);
    wire::Result<std::string> unprotect(std::string_view sealed);

  private:
    TokenKeySource& keys_;
};

}  // namespace varnik
