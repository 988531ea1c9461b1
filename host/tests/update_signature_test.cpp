/*
 * Checks update signatures against a fixed key and signature, and checks the streaming SHA-256.
 * The signature covers a version code and a program digest, so the first test accepts the matching
 * set and then alters one input at a time. The second test shows that the way data is split does
 * not change the digest.
 */
#include "core/update_signature.h"

#include <gtest/gtest.h>

#include <string>

#include "base64.h"

namespace varnik {
namespace {

// Made once with the OpenSSL command line tools over update_signed_message(8,
// all-zero digest), so the platform that checks it never signed it itself.
constexpr std::string_view kPublicKeyHex =
    "be28b3ad17de53cba13e4bbf29f9bc941f6c71a93114febb2139b69b44356bf0"
    "8ee6d8204aaa5ad813eb5afa432421a51a64e0a0bef00eaecd0eed6d9e534e01";
constexpr std::string_view kSignatureHex =
    "ab38768c0df8837b84ab38c254cf6bce9c5fc98824c0db0114f2a8346f29879f"
    "1bc80df37d9c47c07d47d094ec7b425630527d88f97d9dd00082b54449c626b4";

// Needs 2 * N hex digits: byte i comes from the digits at 2i and 2i + 1, so "be28" gives 0xbe,
// 0x28. std::stoi throws if a pair does not start with a hex digit.
template <std::size_t N>
std::array<std::uint8_t, N> from_hex(std::string_view hex) {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] =
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i * 2, 2)), nullptr, 16));
    }
    return out;
}

TEST(UpdateSignature, ChecksAnOpenSslSignatureAndRefusesAnyChange) {
    const auto key = from_hex<64>(kPublicKeyHex);
    const auto signature = from_hex<64>(kSignatureHex);
    const std::string line = wire::base64_encode(signature.data(), signature.size());
    const Sha256Digest zero{};
    EXPECT_TRUE(verify_update_signature(key, 8, zero, line));

    Sha256Digest other = zero;
    // A single changed byte at the very end shows that the whole digest is covered.
    other[31] = 1;
    auto flipped = signature;
    flipped[40] ^= 0x01;
    auto other_key = key;
    // Byte 63 is the last one of the second coordinate; with the first coordinate unchanged, the
    // pair is no longer a point of the curve.
    other_key[63] ^= 0x01;
    EXPECT_FALSE(verify_update_signature(key, 9, zero, line)) << "another code";
    EXPECT_FALSE(verify_update_signature(key, 8, other, line)) << "another program";
    EXPECT_FALSE(
        verify_update_signature(key, 8, zero, wire::base64_encode(flipped.data(), flipped.size())))
        << "changed signature";
    EXPECT_FALSE(verify_update_signature(other_key, 8, zero, line)) << "point off the curve";
    // Dropping four base64 characters removes three bytes, so the line still decodes but holds 61
    // bytes instead of 64.
    EXPECT_FALSE(verify_update_signature(key, 8, zero, line.substr(4))) << "cut line";
    EXPECT_FALSE(verify_update_signature(key, 8, zero, std::string(88, 'A'))) << "zero r and s";
}

TEST(UpdateSignature, DigestsAStreamLikeOneBlock) {
    Sha256Stream whole;
    whole.add("abc");
    // The standard test vector of SHA-256("abc").
    EXPECT_EQ(whole.finish(), (from_hex<32>("ba7816bf8f01cfea414140de5dae2223"
                                            "b00361a396177a9cb410ff61f20015ad")));
    Sha256Stream pieces;
    pieces.add("a");
    // An empty piece must leave the state as it is.
    pieces.add("");
    pieces.add("bc");
    EXPECT_EQ(pieces.finish(), (from_hex<32>("ba7816bf8f01cfea414140de5dae2223"
                                             "b00361a396177a9cb410ff61f20015ad")));
}

}  // namespace
}  // namespace varnik
