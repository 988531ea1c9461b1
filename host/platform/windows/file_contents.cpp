/*
 * Overwrites a file from a buffer and reports success as one flag.
 */
#include "file_contents.h"

#include <fstream>

namespace varnik {

bool replace_file_contents(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    // Stream errors stick, so this single check covers opening, writing and the final flush in
    // close.
    return !out.fail();
}

}  // namespace varnik
