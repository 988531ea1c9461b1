#pragma once

#include <filesystem>
#include <string_view>

namespace varnik {

// Creates or replaces the file with exactly these bytes.
bool replace_file_contents(const std::filesystem::path& path, std::string_view contents);

}  // namespace varnik
