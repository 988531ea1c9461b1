#pragma once

#include <filesystem>
#include <optional>

namespace varnik {

// The roaming application data folder joined with the application
// identifier; empty when Windows names no such folder.
std::optional<std::filesystem::path> windows_data_folder();

}  // namespace varnik
