/*
 * Turns environment variables into a LaunchMode at start. A path variable that is unset or empty
 * counts as absent. The data folder is read only once automation is on, and an automation start
 * without an absolute one is refused through `problem` instead of falling back to another folder.
 */
#include "launch_mode.h"

#include <cstdlib>
#include <string_view>

namespace varnik::linux_host {
namespace {

std::optional<std::filesystem::path> path_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace

std::optional<LaunchMode> launch_mode_from_environment(bool automation_built,
                                                       std::string& problem) {
    LaunchMode mode;
    const char* automation = std::getenv("VARNIK_AUTOMATION");
    // Exactly "1" turns it on; "true" or "01" does not.
    mode.automation =
        automation_built && automation != nullptr && std::string_view(automation) == "1";
    mode.first_paint_file = path_variable("VARNIK_FIRST_PAINT_FILE");
    mode.answer_trace_file = path_variable("VARNIK_ANSWER_TRACE_FILE");
    if (mode.automation) {
        mode.data_folder = path_variable("VARNIK_DATA_DIR");
        if (!mode.data_folder || !mode.data_folder->is_absolute()) {
            problem = "VARNIK_AUTOMATION needs an absolute VARNIK_DATA_DIR";
            return std::nullopt;
        }
    }
    return mode;
}

}  // namespace varnik::linux_host
