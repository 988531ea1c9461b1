/*
 * Answers request paths from a table of packed UI files. serve() turns a path into a list of
 * candidates, looks them up in order with find(), unpacks the first hit and labels it with
 * media_type_for(). The served asset owns its path and body, while the table is only viewed and
 * must outlive the AssetTable.
 */
#include "core/assets.h"

#include <array>
#include <utility>

namespace varnik {
namespace {

// `suffix` must be in lower case, as only `text` is folded, and only for A to Z.
bool ends_with_ci(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const auto tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view media_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/vnd.microsoft.icon"},
        {".webp", "image/webp"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain"},
        {".wasm", "application/wasm"},
    }};
    for (const auto& [extension, type] : kTypes) {
        if (ends_with_ci(path, extension)) {
            return type;
        }
    }
    return "application/octet-stream";
}

const EmbeddedAsset* AssetTable::find(std::string_view path) const {
    for (const auto& asset : assets_) {
        if (asset.path == path) {
            return &asset;
        }
    }
    return nullptr;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view request_path) const {
    std::string path(request_path);
    if (path.empty() || path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    // For "/orders" this tries /orders, /orders.html, /orders/index.html and last /index.html.
    const std::string candidates[] = {path, path + ".html", path + "/index.html", "/index.html"};
    for (const auto& candidate : candidates) {
        if (const auto* asset = find(candidate)) {
            auto body = unpack_asset(*asset);
            // A hit that does not unpack ends the search; no later candidate stands in for it.
            if (!body) {
                return std::nullopt;
            }
            return ServedAsset{candidate, media_type_for(candidate), std::move(*body)};
        }
    }
    return std::nullopt;
}

}  // namespace varnik
