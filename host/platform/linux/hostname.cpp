#include "hostname.h"

#include <glib.h>

namespace varnik::linux_host {

std::string hostname_output() {
    char* argv[] = {const_cast<char*>("hostname"), nullptr};
    char* out = nullptr;
    // No shell: the command name is fixed and searched on PATH.
    if (!g_spawn_sync(nullptr, argv, nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, &out, nullptr, nullptr, nullptr)) {
        return {};
    }
    std::string text = out != nullptr ? out : "";
    g_free(out);
    return text;
}

}  // namespace varnik::linux_host
