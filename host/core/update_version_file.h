#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnik {

// What the update server says about its newest version. `signature` is the
// fourth non-empty line, empty when the file has fewer lines.
struct RemoteVersion {
    std::uint32_t code = 0;
    std::string name;
    bool force = false;
    std::string signature;
};

// Reads the version file; nullopt when its first line is not a code from 1
// to 4294967295. Invalid UTF-8 is replaced, not refused.
std::optional<RemoteVersion> parse_version_file(std::string_view body);

}  // namespace varnik
