/*
 * Reads an executable link and cuts off the mark of a removed file, so "/opt/app (deleted)"
 * becomes "/opt/app".
 */
#include "running_program.h"

#include <string_view>

namespace varnik::linux_host {

std::optional<std::filesystem::path> program_behind(const std::filesystem::path& exe_link) {
    constexpr std::string_view kDeleted = " (deleted)";
    std::error_code error;
    const auto path = std::filesystem::read_symlink(exe_link, error);
    if (error || path.empty()) {
        return std::nullopt;
    }
    const std::string text = path.string();
    // A file really named this way still exists and keeps its full name.
    if (text.ends_with(kDeleted) && !std::filesystem::exists(path, error)) {
        return std::filesystem::path(text.substr(0, text.size() - kDeleted.size()));
    }
    return path;
}

}  // namespace varnik::linux_host
