#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varnik {

// The bare file name a page suggested, safe to create in the user's download
// folder: only the part after the last slash or backslash, without control
// or text-direction characters, at most 200 bytes (cut at a whole UTF-8
// character, keeping an extension of up to 32 bytes), and "download" when
// nothing usable is left.
std::string safe_download_name(std::string_view suggested);

// Claims the first free name in `folder`: "name.ext", then "name (1).ext",
// "name (2).ext" and so on, the name cut to stay within 200 bytes. `claim`
// creates the file only when no file of that name exists yet and says whether
// it did, so nothing is ever overwritten. None when no name could be claimed.
std::optional<std::filesystem::path> claim_download_path(
    const std::filesystem::path& folder, std::string_view name,
    const std::function<bool(const std::filesystem::path&)>& claim);

}  // namespace varnik
