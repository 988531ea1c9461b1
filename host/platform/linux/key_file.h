#pragma once

#include <filesystem>
#include <optional>

#include "core/secret_box.h"

namespace varnik::linux_host {

// A random per-user key kept in a 0600 file owned by the user; created on
// first use. Empty when the file is missing and cannot be made, or when an
// existing one is not private, not ours or not exactly 32 bytes.
std::optional<SecretKey> load_or_create_key_file(const std::filesystem::path& file);

}  // namespace varnik::linux_host
