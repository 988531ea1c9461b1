/*
 * Reads the version file by position: the body is made valid UTF-8, cut into trimmed non-blank
 * lines, and the first four become code, name, force and signature. Only a bad code rejects the
 * file.
 */
#include "core/update_version_file.h"

#include <array>
#include <vector>

#include "core/text.h"

namespace varnik {
namespace {

// Accepts one leading plus sign, so "+12" gives 12, while "+", "-1" and "1.2" are refused.
std::optional<std::uint32_t> parse_code(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        // Tested after each digit, so the value never exceeds 42949672959 and a long run of digits
        // cannot wrap around.
        if (value > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
    }
    if (value == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The whole line must match: "Force=1" counts, "force = 1" does not.
bool is_compulsory(std::string_view line) {
    static constexpr std::array<std::string_view, 6> kWords = {"1",     "yes",     "true",
                                                               "force", "force=1", "required"};
    std::string lower(line);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    for (const auto word : kWords) {
        if (lower == word) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> non_empty_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto trimmed = trim_whitespace(line);
        if (!trimmed.empty()) {
            lines.emplace_back(trimmed);
        }
        // Needed to end the loop: npos + 1 is 0, so nothing more would be removed from the text.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::optional<RemoteVersion> parse_version_file(std::string_view body) {
    const std::string text = replace_invalid_utf8(body);
    const auto lines = non_empty_lines(text);
    if (lines.empty()) {
        return std::nullopt;
    }
    const auto code = parse_code(lines[0]);
    if (!code) {
        return std::nullopt;
    }
    RemoteVersion version;
    version.code = *code;
    // Missing lines keep their defaults. Blank lines are not counted, so a signature is found only
    // when the name and force lines both hold text.
    if (lines.size() > 1) {
        version.name = lines[1];
    }
    if (lines.size() > 2) {
        version.force = is_compulsory(lines[2]);
    }
    if (lines.size() > 3) {
        version.signature = lines[3];
    }
    return version;
}

}  // namespace varnik
