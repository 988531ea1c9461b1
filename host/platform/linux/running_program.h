#pragma once

#include <filesystem>
#include <optional>

namespace varnik::linux_host {

// The program file behind a process's executable link ("/proc/self/exe").
// Once the file has been replaced while the process runs, the link reads as
// its path followed by " (deleted)"; the path is what an update replaces.
std::optional<std::filesystem::path> program_behind(const std::filesystem::path& exe_link);

}  // namespace varnik::linux_host
