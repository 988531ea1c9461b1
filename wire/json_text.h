#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json_bounded.h"

namespace wire {

// A text known to hold exactly one JSON value that any JSON reader takes,
// handed on as it is rather than parsed into a tree and printed again.
struct JsonText {
    std::string text;

    nlohmann::json tree() const { return parse_json(text); }
    static JsonText from(const nlohmann::json& value);
};

// Spare capacity past a text's end that lets check_json_text read it in place.
inline constexpr std::size_t kJsonReadAhead = 64;

struct JsonFacts {
    bool is_object = false;
    // The object's last top-level member of the asked name is the literal true.
    bool flag = false;
};

// True when `text` is valid JSON nested at most kJsonMaxDepth levels: the
// strict grammar, UTF-8 throughout, a leading byte-order mark allowed. The
// common form is checked in place and left unchanged; the few forms only the
// general parser takes (a byte-order mark, integers beyond 64 bits) are
// printed again from its tree, so that `text` ends as plain JSON either way.
bool check_json_text(std::string& text, std::string_view flag, JsonFacts& facts);

}  // namespace wire
