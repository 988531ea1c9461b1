#pragma once

#include <filesystem>
#include <optional>

#include "bridge.h"
#include "core/update_service.h"

namespace varnik::linux_host {

// The update channel and key of this build, with the program's own version.
UpdateSettings linux_update_settings();

// The update logic's view of this platform: /proc/self/exe, ELF programs, a
// shell installer in the temporary folder, progress pushed through the
// bridge from the main thread, and an orderly quit of the main loop.
UpdateEnvironment linux_update_environment(Bridge& bridge,
                                           const std::optional<std::filesystem::path>& data_folder);

}  // namespace varnik::linux_host
