#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/assets.h"
#include "page_origin.h"

namespace varnik {

struct AssetResponse {
    int status = 200;
    std::string reason;
    // The response's header lines, as WebView2 takes them.
    std::string headers;
    std::string body;
};

// The answer to a request the web view made for `url`: the embedded UI for
// any path under the page origin (query and fragment ignored), with the
// asset lookup's fall-backs; empty for any other address, which is left to
// the web view.
std::optional<AssetResponse> asset_response(const AssetTable& assets, std::string_view url);

}  // namespace varnik
