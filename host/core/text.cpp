/*
 * UTF-8 checks, repair and trimming, built on one strict decoder, decode_at, which the three
 * functions step through a text with. They differ in what an ill-formed byte does: validation
 * fails, replacement substitutes it, and trimming stops there as at ordinary content. ascii_upper
 * works on bytes and needs no decoding.
 */
#include "core/text.h"

#include <cstdint>
#include <optional>

namespace varnik {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes one well-formed UTF-8 sequence at `pos`; returns its length.
std::optional<std::size_t> decode_at(std::string_view text, std::size_t pos, char32_t& out) {
    // The caller guarantees pos < text.size().
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    // Smallest value that needs this length, used to refuse overlong forms: C0 AF would decode to
    // 0x2F, below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is ill-formed.
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Six bits per continuation byte: E3 80 80 goes 0x3, 0xC0, 0x3000.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    out = value;
    return length;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto length = decode_at(text, pos, c);
        if (!length) {
            return false;
        }
        pos += *length;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (const auto length = decode_at(text, pos, c)) {
            out.append(text.substr(pos, *length));
            pos += *length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Moves one byte only, so a good character after a broken sequence survives: E4 B8 41
            // gives two replacements, then "A".
            ++pos;
        }
    }
    return out;
}

std::string_view trim_whitespace(std::string_view text) {
    char32_t c = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto length = decode_at(text, begin, c);
        if (!length || !is_white_space(c)) {
            break;
        }
        begin += *length;
    }
    std::size_t end = text.size();
    // If the text was all white space, begin already equals the size and the result is empty.
    while (end > begin) {
        // Step back to the start of the last sequence.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto length = decode_at(text, start, c);
        // The sequence must end exactly at `end`. For a space followed by a stray 0x80, the step
        // back lands on the space, whose length 1 falls short, so trimming stops.
        if (!length || start + *length != end || !is_white_space(c)) {
            break;
        }
        end = start;
    }
    // A view into the caller's text, which must outlive it.
    return text.substr(begin, end - begin);
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace varnik
