/*
 * Checks that replies below 2 MiB reach the page unchanged, and that larger ones are deflated,
 * written as base64 and marked with a leading "~". The helper rows_of builds texts of a wanted
 * size, and unpacked reverses the packing so that the result can be compared with the original.
 */
#include "packed_reply.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "base64.h"

namespace varnik::linux_host {
namespace {

// What the page does with a packed text: base64 after the "~", then raw inflate.
std::string unpacked(const std::string& packed) {
    auto deflated = wire::base64_decode_strict(std::string_view(packed).substr(1));
    EXPECT_TRUE(deflated.has_value());
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data without a header or checksum.
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = deflated->data();
    stream.avail_in = static_cast<uInt>(deflated->size());
    std::string text;
    char chunk[16384];
    int status = Z_OK;
    // Each pass fills at most one chunk. The loop ends at the end of the stream or at any error,
    // so damaged or cut data cannot keep it running; the check below then fails.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    EXPECT_EQ(status, Z_STREAM_END);
    return text;
}

// Order rows of Chinese text, like a list answer, of at least `bytes`.
std::string rows_of(std::size_t bytes) {
    std::string text = "{\"items\":[";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "{\"id\":" + std::to_string(i) +
                ",\"shipperName\":\"临沂鑫源商贸有限公司\",\"origin\":\"山东省临沂市兰山区\"},";
    }
    // Turns the comma after the last row into the closing bracket. This needs at least one row, so
    // `bytes` must be above 10, the length of the opening text.
    text.back() = ']';
    return text + "}";
}

TEST(PackedReply, SmallRepliesCrossAsTheyAre) {
    // The last text is 2 MiB less one byte, the largest size that must stay as it is.
    for (const std::string& text : {std::string(), std::string("null"), rows_of(1000),
                                    std::string(std::size_t{2} * 1024 * 1024 - 1, ' ')}) {
        EXPECT_EQ(packed_for_page(text), text) << text.size();
    }
}

TEST(PackedReply, LargeRepliesCrossDeflatedAndComeBackWhole) {
    for (std::size_t bytes : {std::size_t{2} * 1024 * 1024, std::size_t{5} * 1024 * 1024}) {
        const std::string text = rows_of(bytes);
        const std::string packed = packed_for_page(text);
        ASSERT_EQ(packed.front(), '~') << bytes;
        // Base64 adds a third, so the deflated data itself must be below 3/16 of the text. The
        // repeating rows make that easy.
        EXPECT_LT(packed.size(), text.size() / 4) << bytes;
        EXPECT_EQ(unpacked(packed), text) << bytes;
    }
}

}  // namespace
}  // namespace varnik::linux_host
