/*
 * Unpacks a Brotli asset into a buffer of exactly the recorded size and gives nothing when
 * decoding fails or yields fewer bytes.
 */
#include <brotli/decode.h>

#include "core/assets.h"

namespace varnik {

std::optional<std::string> unpack_asset(const EmbeddedAsset& asset) {
    std::string out(asset.size, '\0');
    // Holds the room available going in and the bytes written coming out.
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(asset.compressed_size, asset.data, &size,
                                reinterpret_cast<std::uint8_t*>(out.data())) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        size != asset.size) {
        return std::nullopt;
    }
    return out;
}

}  // namespace varnik
