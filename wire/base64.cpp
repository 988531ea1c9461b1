#include "base64.h"

#include <array>
#include <cstring>

#include "base64_blocks.h"

namespace wire {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Any bit above the low 24 marks a byte outside the alphabet.
constexpr std::uint32_t kBad = 0xFF000000u;

// One table per position in a group of four, each value already shifted to
// its place, so a group is four loads and three ORs.
constexpr std::array<std::uint32_t, 256> make_decode_table(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (auto& entry : table) {
        entry = kBad;
    }
    for (std::uint32_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i << shift;
    }
    return table;
}

constexpr auto kDecode0 = make_decode_table(18);
constexpr auto kDecode1 = make_decode_table(12);
constexpr auto kDecode2 = make_decode_table(6);
constexpr auto kDecode3 = make_decode_table(0);

// The two characters of every 12-bit value.
constexpr std::array<std::array<char, 2>, 4096> make_pair_table() {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    }
    return table;
}

constexpr auto kPairs = make_pair_table();

std::uint32_t group_value(const unsigned char* p) {
    return kDecode0[p[0]] | kDecode1[p[1]] | kDecode2[p[2]] | kDecode3[p[3]];
}

}  // namespace

std::string base64_encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    base64_encode_append(out, data, size);
    return out;
}

void base64_encode_append(std::string& out, const std::uint8_t* data, std::size_t size) {
    const std::size_t start = out.size();
    out.resize(start + (size + 2) / 3 * 4);
    char* o = out.data() + start;
    std::size_t i = detail::encode_blocks(data, size, o);
    o += i / 3 * 4;
    for (; i + 3 <= size; i += 3, o += 4) {
        const std::uint32_t n =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(o, kPairs[n >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[n & 0xFFF].data(), 2);
    }
    const std::size_t rest = size - i;
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t{data[i]} << 4;
        std::memcpy(o, kPairs[n].data(), 2);
        o[2] = '=';
        o[3] = '=';
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 10) | (std::uint32_t{data[i + 1]} << 2);
        std::memcpy(o, kPairs[n >> 6].data(), 2);
        o[2] = kAlphabet[n & 63];
        o[3] = '=';
    }
}

std::optional<Bytes> base64_decode_strict(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    if (text.empty()) {
        return Bytes{};
    }
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t groups = text.size() / 4;
    const std::size_t padding = in[text.size() - 1] != '=' ? 0 : in[text.size() - 2] == '=' ? 2 : 1;

    Bytes out(groups * 3);
    std::uint8_t* o = out.data();
    // Every group but the last, which may hold padding; one check per run of
    // groups keeps the loop free of branches.
    bool bad = false;
    const std::size_t vectored = detail::decode_blocks(in, (groups - 1) * 4, o, bad);
    if (bad) {
        return std::nullopt;
    }
    in += vectored;
    o += vectored / 4 * 3;
    std::uint32_t seen = 0;
    std::size_t g = vectored / 4;
    for (; g + 1 < groups; ++g, in += 4, o += 3) {
        const std::uint32_t n = group_value(in);
        seen |= n;
        o[0] = static_cast<std::uint8_t>(n >> 16);
        o[1] = static_cast<std::uint8_t>(n >> 8);
        o[2] = static_cast<std::uint8_t>(n);
    }
    if ((seen & kBad) != 0) {
        return std::nullopt;
    }

    // The last group: "=" stands in for absent characters, whose bits must
    // be zero so that only one text decodes to given bytes.
    const unsigned char last[4] = {in[0], in[1], padding == 2 ? std::uint8_t{'A'} : in[2],
                                   padding >= 1 ? std::uint8_t{'A'} : in[3]};
    const std::uint32_t n = group_value(last);
    if ((n & kBad) != 0) {
        return std::nullopt;
    }
    o[0] = static_cast<std::uint8_t>(n >> 16);
    o[1] = static_cast<std::uint8_t>(n >> 8);
    o[2] = static_cast<std::uint8_t>(n);
    const std::uint32_t unused_bits = padding == 2 ? 0xFFFF : padding == 1 ? 0xFF : 0;
    if ((n & unused_bits) != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - padding);
    return out;
}

}  // namespace wire
