#pragma once

#include <filesystem>

namespace varnik::linux_host {

// Creates `folder` (and missing parents) so that only its owner may enter
// it, whatever the umask; an existing folder of ours is closed to others.
// False when it is not a folder of this user or cannot be made private.
bool make_private_folder(const std::filesystem::path& folder);

}  // namespace varnik::linux_host
