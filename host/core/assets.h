#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnik {

// One UI file as packed at build time: Brotli where the platform's build has
// it, else stored as it is (compressed_size equal to size).
struct EmbeddedAsset {
    std::string_view path;
    const unsigned char* data;
    std::size_t compressed_size;
    std::size_t size;
};

// The table written by the build's asset generator.
std::span<const EmbeddedAsset> embedded_assets();

struct ServedAsset {
    std::string path;
    std::string_view media_type;
    std::string body;
};

std::string_view media_type_for(std::string_view path);

// The file's bytes; empty when they do not unpack to the recorded size.
std::optional<std::string> unpack_asset(const EmbeddedAsset& asset);

class AssetTable {
  public:
    explicit AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

    // A path that is not an asset is tried with ".html", then "/index.html",
    // and finally answered with the entry document, so the single-page UI
    // works on any path. Empty when even the entry document is missing or
    // an asset does not decompress.
    std::optional<ServedAsset> serve(std::string_view request_path) const;

  private:
    const EmbeddedAsset* find(std::string_view path) const;

    std::span<const EmbeddedAsset> assets_;
};

}  // namespace varnik
