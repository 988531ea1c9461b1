/*
 * Writes JSON text straight into a string. ObjectText encodes values back to back in one buffer
 * and notes the range each key's value takes; append_to sorts those ranges by key and copies them
 * out between braces. Each adder opens a member through start and must set its end before another
 * member begins.
 */
#include "object_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace http {

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes of 0x80 and above pass through unchanged instead of
        // comparing as negative.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        // Copies the run of plain characters before this one in one go. For a"b the quote at index
        // 1 flushes a, plain becomes 2, and the append after the loop adds b.
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text.substr(plain));
    out += '"';
}

void append_json_number(std::string& out, double value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest digits that read back as the same number, as the tree
    // printer writes them.
    std::array<char, 64> digits{};
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// Keeps offsets, not pointers, because values_ may move as it grows; the end of 0 is a
// placeholder.
void ObjectText::start(std::string_view key) { members_.push_back({key, values_.size(), 0}); }

void ObjectText::text(std::string_view key, std::string_view value) {
    start(key);
    append_json_string(values_, value);
    members_.back().end = values_.size();
}

void ObjectText::integer(std::string_view key, std::int64_t value) {
    start(key);
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    values_.append(digits.data(), written.ptr);
    members_.back().end = values_.size();
}

void ObjectText::number(std::string_view key, double value) {
    start(key);
    append_json_number(values_, value);
    members_.back().end = values_.size();
}

void ObjectText::boolean(std::string_view key, bool value) { json(key, value ? "true" : "false"); }

void ObjectText::null(std::string_view key) { json(key, "null"); }

void ObjectText::json(std::string_view key, std::string_view value) {
    start(key);
    values_.append(value);
    members_.back().end = values_.size();
}

// Adding b as "x" and then a as 5 leaves "x"5 in values_, with ranges 0 to 3 and 3 to 4, and
// prints {"a":5,"b":"x"}. A key added twice is printed twice.
void ObjectText::append_to(std::string& out) {
    std::sort(members_.begin(), members_.end(),
              [](const Member& a, const Member& b) { return a.key < b.key; });
    out += '{';
    for (const auto& m : members_) {
        if (&m != &members_.front()) {
            out += ',';
        }
        append_json_string(out, m.key);
        out += ':';
        out.append(values_, m.begin, m.end - m.begin);
    }
    out += '}';
    values_.clear();
    members_.clear();
}

}  // namespace http
