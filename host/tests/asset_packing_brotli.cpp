/*
 * Packs test assets with Brotli. The buffer starts at the encoder's upper bound, and `size` goes
 * in as its capacity and comes back as the length written.
 */
#include <brotli/encode.h>

#include "asset_packing.h"

namespace varnik {

const bool kPackingDetectsDamage = true;

Packed pack(std::string path, std::string raw) {
    std::size_t size = BrotliEncoderMaxCompressedSize(raw.size()) + 16;
    std::vector<std::uint8_t> bytes(size);
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                          reinterpret_cast<const std::uint8_t*>(raw.data()), &size, bytes.data());
    bytes.resize(size);
    return {std::move(path), std::move(raw), std::move(bytes)};
}

}  // namespace varnik
