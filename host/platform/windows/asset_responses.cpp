/*
 * Reduces a request's URL to a path and answers it from the embedded assets, or with a plain-text
 * 404 when the lookup finds nothing.
 */
#include "asset_responses.h"

#include "page_origin.h"

namespace varnik {

std::optional<AssetResponse> asset_response(const AssetTable& assets, std::string_view url) {
    if (!url.starts_with(kPageOrigin)) {
        return std::nullopt;
    }
    std::string_view path = url.substr(kPageOrigin.size());
    // After the origin, "/a.js?v=1#x" becomes "/a.js". With neither mark present the search gives
    // npos, which keeps the whole path.
    path = path.substr(0, path.find_first_of("?#"));
    if (!path.empty() && path.front() != '/') {
        return std::nullopt;  // another host that merely begins alike
    }
    auto asset = assets.serve(path.empty() ? "/" : path);
    if (!asset) {
        return AssetResponse{404, "Not Found", "Content-Type: text/plain", ""};
    }
    return AssetResponse{200, "OK", "Content-Type: " + std::string(asset->media_type),
                         std::move(asset->body)};
}

}  // namespace varnik
