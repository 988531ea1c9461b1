// The query string: entries built from any bytes decode back to the same
// non-empty entries, in the order of their keys, using only safe characters.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.h"
#include "query_string.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Only upper-case digits are accepted: "%2F" decodes, while "%2f" gives -1 and fails the check in
// decoded().
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape needs two digits after the sign. In "a%41" the sign is at 1 and 1 + 2 < 4
        // holds; "a%4" fails.
        require(i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0);
        out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
        i += 2;
    }
    return out;
}

// The separators are allowed here too; one left unescaped inside an entry shows up later, when the
// decoded entries are compared.
bool safe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '%' || c == '=' || c == '&';
}

// Entries from the input: parts separated by a zero byte, taken in pairs.
Entries entries_of(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end to close the last part, so empty text still gives one empty part.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    Entries entries;
    // A last part without a partner is dropped: "a\0b\0c" gives the single entry a, b.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        entries.emplace_back(parts[i], parts[i + 1]);
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Entries entries = entries_of(as_text(data, size));
    const std::string query = wire::build_query_string(entries);
    require(std::all_of(query.begin(), query.end(), safe));

    Entries expected;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(expected),
                 [](const auto& e) { return !e.second.empty(); });
    // Stable, because entries with equal keys must keep their input order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Entries seen;
    std::size_t start = 0;
    // For "a=1&b=2" start goes 0, 4, 8 and the loop ends. A trailing separator would leave an
    // empty pair, which fails the check for an equals sign.
    while (!query.empty() && start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view pair = std::string_view(query).substr(start, end - start);
        const auto equals = pair.find('=');
        require(equals != std::string_view::npos);
        seen.emplace_back(decoded(pair.substr(0, equals)), decoded(pair.substr(equals + 1)));
        start = end + 1;
    }
    require(seen == expected);
    return 0;
}
