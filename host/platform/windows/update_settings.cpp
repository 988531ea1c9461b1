/*
 * Fills the updater's settings from the build's constants: the host is derived from the origin, so
 * the origin is set first, and the public key keeps its default when the build has none.
 */
#include "update_settings.h"

#include "build_settings.h"
#include "core/update_url.h"

namespace varnik {

UpdateSettings windows_update_settings() {
    UpdateSettings settings;
    settings.origin = std::string(build_settings::kUpdateOrigin);
    settings.host = origin_host(settings.origin);
    if (build_settings::kHasUpdatePublicKey) {
        settings.public_key = build_settings::kUpdatePublicKey;
    }
    settings.client.extra_ca_pem = std::string(build_settings::kExtraCaPem);
    settings.local_code = build_settings::kVersionCode;
    settings.local_name = std::string(build_settings::kVersionName);
    return settings;
}

}  // namespace varnik
