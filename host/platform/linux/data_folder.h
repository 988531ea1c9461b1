#pragma once

#include <filesystem>
#include <optional>

namespace varnik::linux_host {

// The per-user application data folder: the XDG data folder joined with the
// application identifier. Not created here (see make_private_folder).
std::optional<std::filesystem::path> application_data_folder();

}  // namespace varnik::linux_host
