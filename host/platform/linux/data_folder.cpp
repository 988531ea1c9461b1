/*
 * Joins GLib's user data directory with the application identifier, or returns nothing when GLib
 * gives no directory.
 */
#include "data_folder.h"

#include <glib.h>

#include "core/app_description.h"

namespace varnik::linux_host {

std::optional<std::filesystem::path> application_data_folder() {
    const char* base = g_get_user_data_dir();
    if (base == nullptr || *base == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(base) / app::kIdentifier;
}

}  // namespace varnik::linux_host
