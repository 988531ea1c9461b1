#include "packed_reply.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

#include "base64.h"

namespace varnik::linux_host {
namespace {

// Up to about two megabytes the engine carries a string about as fast as the
// page inflates it, and inflating holds up the page instead of the host;
// beyond that the engine's carrying grows faster than the size.
constexpr std::size_t kPackFrom = std::size_t{2} * 1024 * 1024;
// Raw deflate, as the page's "deflate-raw" decompression reads it.
constexpr int kRawWindowBits = -15;
// The fastest level: answers are rows of repeated keys, which it already
// shrinks about tenfold, and it runs on the UI thread.
constexpr int kLevel = 1;
constexpr int kMemLevel = 8;

}  // namespace

std::string packed_for_page(const std::string& json_text) {
    if (json_text.size() < kPackFrom || json_text.size() > std::numeric_limits<uInt>::max()) {
        return json_text;
    }
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return json_text;
    }
    std::string deflated(deflateBound(&stream, json_text.size()), '\0');
    // zlib's input pointer is not const, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(json_text.data()));
    stream.avail_in = static_cast<uInt>(json_text.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    if (!finished) {
        return json_text;
    }
    std::string packed = "~";
    wire::base64_encode_append(packed, reinterpret_cast<const std::uint8_t*>(deflated.data()),
                               deflated.size());
    return packed;
}

}  // namespace varnik::linux_host
