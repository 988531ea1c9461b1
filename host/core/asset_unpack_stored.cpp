/*
 * Copies out an asset stored uncompressed, refusing one whose two recorded sizes differ.
 */
#include "core/assets.h"

namespace varnik {

std::optional<std::string> unpack_asset(const EmbeddedAsset& asset) {
    if (asset.compressed_size != asset.size) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(asset.data), asset.size);
}

}  // namespace varnik
