#pragma once

#include <webkit2/webkit2.h>

#include "core/assets.h"

namespace varnik::linux_host {

// Serves the embedded UI at app://localhost/. The scheme is secure and
// CORS-enabled (not local, or module scripts are blocked). `assets` must
// outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace varnik::linux_host
