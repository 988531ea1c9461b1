#include "core/assets.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace varnik {
namespace {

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

std::optional<std::string> decompress(const EmbeddedAsset& asset) {
    std::string out(asset.size, '\0');
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(asset.compressed_size, asset.data, &size,
                                reinterpret_cast<std::uint8_t*>(out.data())) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        size != asset.size) {
        return std::nullopt;
    }
    return out;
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
    const std::string candidates[] = {path, path + ".html", path + "/index.html", "/index.html"};
    for (const auto& candidate : candidates) {
        if (const auto* asset = find(candidate)) {
            auto body = decompress(*asset);
            if (!body) {
                return std::nullopt;
            }
            return ServedAsset{candidate, media_type_for(candidate), std::move(*body)};
        }
    }
    return std::nullopt;
}

}  // namespace varnik
