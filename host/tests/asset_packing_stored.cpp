/*
 * Packs by copying the bytes unchanged, so a damaged file still unpacks.
 */
#include "asset_packing.h"

namespace varnik {

const bool kPackingDetectsDamage = false;

Packed pack(std::string path, std::string raw) {
    std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    return {std::move(path), std::move(raw), std::move(bytes)};
}

}  // namespace varnik
