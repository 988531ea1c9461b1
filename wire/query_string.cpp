/*
 * Filters the entries, sorts them, then escapes and joins them. Sorting sees the raw keys, before
 * escaping, so the order is that of their own bytes and not of the %XX forms.
 */
#include "query_string.h"

#include <algorithm>

namespace wire {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // An escaped byte grows to three, so this covers the worst case.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Without the cast a signed char above 0x7F would be negative and index outside kHex; 0xE5
        // gives 14 and 5, so %E5.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string build_query_string(std::vector<std::pair<std::string, std::string>> entries) {
    std::erase_if(entries, [](const auto& entry) { return entry.second.empty(); });
    // std::string compares as unsigned bytes (char_traits<char>::lt), which is
    // the UTF-8 byte order with shorter prefixes first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [key, value] : entries) {
        // Each entry adds at least "=", so out is empty only before the first.
        if (!out.empty()) {
            out += '&';
        }
        out += percent_encode(key);
        out += '=';
        out += percent_encode(value);
    }
    return out;
}

}  // namespace wire
