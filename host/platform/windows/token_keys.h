#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/token_protector.h"

namespace varnik {

// DPAPI for the raw bytes: only the same Windows user on the same machine
// can unprotect them.
std::optional<std::string> dpapi_protect(std::string_view plain);
std::optional<std::string> dpapi_unprotect(std::string_view sealed);

// The token key: 32 random bytes kept under the user's DPAPI in the file
// "token-key" of the data folder, created on first use.
class DpapiTokenKeys : public TokenKeySource {
  public:
    explicit DpapiTokenKeys(std::optional<std::filesystem::path> folder)
        : folder_(std::move(folder)) {}

    std::optional<std::pair<char, SecretKey>> current_key() override;
    std::optional<SecretKey> key_for(char tag) override;

  private:
    std::optional<SecretKey> load_or_create();

    std::optional<std::filesystem::path> folder_;
};

}  // namespace varnik
