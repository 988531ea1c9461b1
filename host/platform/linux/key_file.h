#pragma once

#include <filesystem>
#include <optional>

#include "core/secret_box.h"

namespace varnik::linux_host {

// A random per-user key kept in a 0600 file owned by the user; created on
// first use, and made anew when the file is of the wrong size or mode (the
// token sealed with the old one is then unreadable and the user signs in
// again). Empty when the file cannot be made, or is a link or not ours.
std::optional<SecretKey> load_or_create_key_file(const std::filesystem::path& file);

}  // namespace varnik::linux_host
