#include "base64_blocks.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#include <array>

namespace wire::detail {
namespace {

bool has_avx2() {
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}

// Characters are sorted into classes by their high nibble; a character is
// bad when its low nibble is bad for its class.
constexpr std::array<std::uint8_t, 16> kHighClass = {
    0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x08, 0x10, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};

constexpr bool in_alphabet(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

constexpr std::array<std::uint8_t, 16> make_low_bad() {
    std::array<std::uint8_t, 16> table{};
    for (int low = 0; low < 16; ++low) {
        for (int high = 0; high < 16; ++high) {
            if (!in_alphabet(high << 4 | low)) {
                table[low] |= kHighClass[high];
            }
        }
    }
    return table;
}

constexpr auto kLowBad = make_low_bad();

// Classes must share their pattern, or one would hide another's bad bytes.
constexpr bool classes_consistent() {
    for (int high = 0; high < 16; ++high) {
        for (int low = 0; low < 16; ++low) {
            if (((kLowBad[low] & kHighClass[high]) != 0) == in_alphabet(high << 4 | low)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(classes_consistent());

__attribute__((target("avx2"))) inline __m256i broadcast(
    const std::array<std::uint8_t, 16>& table) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

__attribute__((target("avx2"))) std::size_t encode_avx2(const std::uint8_t* in, std::size_t size,
                                                        char* out) {
    // Each group of three bytes a, b, c is laid out as b a c b, so that two
    // 16-bit multiplies move every 6-bit field into a byte of its own.
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                            2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // Offsets from a 6-bit value to its character, by the value's range.
    const __m256i offsets =
        _mm256_setr_epi8(71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0, 71, -4, -4,
                         -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0);
    std::size_t done = 0;
    for (; done + 28 <= size; done += 24, out += 32) {
        const __m256i bytes = _mm256_shuffle_epi8(
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + done + 12),
                                reinterpret_cast<const __m128i*>(in + done)),
            spread);
        const __m256i first_third = _mm256_mulhi_epu16(
            _mm256_and_si256(bytes, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
        const __m256i second_fourth = _mm256_mullo_epi16(
            _mm256_and_si256(bytes, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
        const __m256i values = _mm256_or_si256(first_third, second_fourth);
        // 0..25 -> 13, 26..51 -> 0, 52..63 -> 1..12: the index of the offset.
        __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
        range =
            _mm256_or_si256(range, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), values),
                                                    _mm256_set1_epi8(13)));
        const __m256i text = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), text);
    }
    return done;
}

__attribute__((target("avx2"))) std::size_t decode_avx2(const unsigned char* in, std::size_t size,
                                                        std::uint8_t* out, bool& bad) {
    const __m256i low_bad = broadcast(kLowBad);
    const __m256i high_class = broadcast(kHighClass);
    // Offsets from a character to its value by high nibble; "/" takes the
    // slot below its nibble's, since "+" shares that nibble.
    const __m256i offsets =
        _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                         -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    // The three bytes of each 32-bit group, high byte first, packed to the
    // front of each 128-bit half; then the halves joined.
    const __m256i gather = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,
                                            2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    __m256i seen_bad = _mm256_setzero_si256();
    std::size_t done = 0;
    for (; done + 48 <= size; done += 32, out += 24) {
        const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(text, 4), _mm256_set1_epi8(0x0F));
        const __m256i low = _mm256_and_si256(text, _mm256_set1_epi8(0x0F));
        seen_bad =
            _mm256_or_si256(seen_bad, _mm256_and_si256(_mm256_shuffle_epi8(low_bad, low),
                                                       _mm256_shuffle_epi8(high_class, high)));
        const __m256i slash = _mm256_cmpeq_epi8(text, _mm256_set1_epi8('/'));
        const __m256i values =
            _mm256_add_epi8(text, _mm256_shuffle_epi8(offsets, _mm256_add_epi8(high, slash)));
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i packed =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, gather), join);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
    }
    bad = _mm256_testz_si256(seen_bad, seen_bad) == 0;
    return done;
}

}  // namespace

std::size_t encode_blocks(const std::uint8_t* in, std::size_t size, char* out) {
    return has_avx2() ? encode_avx2(in, size, out) : 0;
}

std::size_t decode_blocks(const unsigned char* in, std::size_t size, std::uint8_t* out, bool& bad) {
    bad = false;
    return has_avx2() ? decode_avx2(in, size, out, bad) : 0;
}

}  // namespace wire::detail

#else

namespace wire::detail {

std::size_t encode_blocks(const std::uint8_t*, std::size_t, char*) { return 0; }

std::size_t decode_blocks(const unsigned char*, std::size_t, std::uint8_t*, bool& bad) {
    bad = false;
    return 0;
}

}  // namespace wire::detail

#endif
