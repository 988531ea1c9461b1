/*
 * Checks the strict base64 decoder from both sides: known pairs and round trips must decode,
 * damaged text must not. The refusals rest on one rule, that a byte string has a single accepted
 * spelling, with full padding, the standard alphabet and zeros in the unused bits of the last
 * group. The query string test compares whole outputs, so order, dropping and escaping are pinned
 * together.
 */
#include <gtest/gtest.h>

#include "base64.h"
#include "query_string.h"

namespace wire {
namespace {

TEST(Base64, EncodesWithPadding) {
    // The last pair reaches the top of the alphabet: ff fe splits into 63, 63 and 56, giving //4
    // and one pad.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : cases) {
        const Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64_encode(bytes), encoded);
        const auto decoded = base64_decode_strict(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesNonCanonicalText) {
    for (const char* text : {"Zg", "Zg=", "Zm8", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "Zm 9v",
                             "Zm9v\n", "Zm-_", "====", "Zm=v"}) {
        EXPECT_FALSE(base64_decode_strict(text).has_value()) << text;
    }
}

// The decoder works a group of four at a time with a separate last group:
// every length and every position of a bad byte must behave alike.
TEST(Base64, RoundTripsEveryLengthAndByte) {
    Bytes bytes;
    for (std::size_t length = 0; length <= 400; ++length) {
        const auto decoded = base64_decode_strict(base64_encode(bytes));
        ASSERT_TRUE(decoded.has_value()) << length;
        EXPECT_EQ(*decoded, bytes) << length;
        // Appended after the check, so the next turn has one byte more. As 151 is odd, the low
        // byte takes all 256 values before repeating: 7, 158, 53 and so on.
        bytes.push_back(static_cast<std::uint8_t>(length * 151 + 7));
    }
    Bytes all(256);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(base64_decode_strict(base64_encode(all)), all);
}

TEST(Base64, RefusesAByteOutsideTheAlphabetAtEveryPosition) {
    // Short texts take the table path only; longer ones a vector path first.
    for (std::size_t length : {4, 8, 12, 40, 44, 48, 52, 80, 84, 96, 132}) {
        for (const char* last : {"Zm9v", "Zm8=", "Zg=="}) {
            // The lengths are multiples of four, so filler plus ending always makes whole groups,
            // with zero, one or two pads.
            std::string good(length - 4, 'Q');
            good += last;
            ASSERT_TRUE(base64_decode_strict(good).has_value()) << good;
            for (std::size_t at = 0; at < good.size(); ++at) {
                for (const char bad : {'=', '-', '_', ' ', '\n', '\0', '.', '\x80', '\xff'}) {
                    // A pad written over itself changes nothing and would still decode. Elsewhere
                    // a pad must fail: over the 8 of Zm8= it gives Zm==, where the low four bits
                    // of m (100110) are not zero.
                    if (good[at] == bad) {
                        continue;
                    }
                    std::string text = good;
                    text[at] = bad;
                    EXPECT_FALSE(base64_decode_strict(text).has_value())
                        << "length " << length << " at " << at << " byte " << int(bad);
                }
            }
        }
    }
}

TEST(Base64, PaddingOnlyWhereNeededAndUnusedBitsZero) {
    // QUJ= fails because J is 001001 and its low two bits, which belong to no byte, are not zero;
    // QR== fails on the low four bits of R, 010001.
    const std::pair<const char*, bool> cases[] = {
        {"", true},          {"QUJD", true},     {"QUI=", true},      {"QQ==", true},
        {"QUJDQUI=", true},  {"QUJDQQ==", true}, {"QUJ=", false},     {"QR==", false},
        {"QQ=A", false},     {"Q===", false},    {"QQ==QUJD", false}, {"QUI=QUJD", false},
        {"QUJDQ===", false}, {"=QUJ", false},    {"QUJDQUJ", false},  {"QUJDQUJDQ", false},
        {"////", true},      {"+/+/", true},     {"/w==", true},      {"/x==", false},
        {"//8=", true},      {"//9=", false},
    };
    for (const auto& [text, decodes] : cases) {
        EXPECT_EQ(base64_decode_strict(text).has_value(), decodes) << text;
    }
}

TEST(QueryString, SortsDropsEmptyAndEscapes) {
    EXPECT_EQ(build_query_string({{"q", "张 三"}, {"page", "1"}, {"empty", ""}}),
              "page=1&q=%E5%BC%A0%20%E4%B8%89");
    EXPECT_EQ(build_query_string({{"ab", "2"}, {"a", "1"}, {"B", "0"}}), "B=0&a=1&ab=2");
    // The first byte of 键 is 0xE9, above z at 0x7A; comparing signed bytes would put it first.
    EXPECT_EQ(build_query_string({{"键", "x"}, {"z", "y"}}), "z=y&%E9%94%AE=x");
    EXPECT_EQ(build_query_string({{"k", "a-b.c_d~e/f+g&h=i"}}), "k=a-b.c_d~e%2Ff%2Bg%26h%3Di");
    EXPECT_EQ(build_query_string({{"only", ""}}), "");
}

}  // namespace
}  // namespace wire
