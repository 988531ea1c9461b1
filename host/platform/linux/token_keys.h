#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

#include "core/token_protector.h"

namespace varnik::linux_host {

// Keys for the session token at rest: one kept by the desktop's Secret
// Service (tag 's') where one runs, else one in a 0600 file in the data
// folder (tag 'f'). Each is looked up once per run.
class TokenKeys : public TokenKeySource {
  public:
    explicit TokenKeys(std::optional<std::filesystem::path> data_folder)
        : data_folder_(std::move(data_folder)) {}

    std::optional<std::pair<char, SecretKey>> current_key() override;
    std::optional<SecretKey> key_for(char tag) override;

  private:
    std::optional<SecretKey> service_key();
    std::optional<SecretKey> file_key();

    std::optional<std::filesystem::path> data_folder_;
    std::mutex mutex_;
    std::optional<std::optional<SecretKey>> service_key_;
    std::optional<std::optional<SecretKey>> file_key_;
};

}  // namespace varnik::linux_host
