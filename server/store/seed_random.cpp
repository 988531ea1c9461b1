/*
 * Makes phone numbers from the repeatable picker and dial tokens from system randomness, so phones
 * repeat between runs and tokens do not.
 */
#include "seed_random.h"

#include <array>
#include <stdexcept>

#include "envelope.h"

namespace store {

std::string SeedPicker::mobile() {
    static const char* const kPrefixes[] = {"138", "139", "137", "135", "150", "151", "158",
                                            "159", "186", "187", "177", "181", "199", "166"};
    // A number takes nine draws, one for the prefix and eight for digits.
    std::string out = kPrefixes[next(14)];
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>('0' + next(10));
    }
    return out;
}

std::string random_dial_token(const char* prefix) {
    std::array<std::uint8_t, 12> raw{};
    if (!wire::random_bytes(raw.data(), raw.size())) {
        throw std::runtime_error("no random source for dial tokens");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = prefix;
    // Two hex digits per byte turn 12 bytes into 24 characters after the prefix.
    for (const auto b : raw) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

}  // namespace store
