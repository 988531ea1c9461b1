/*
 * Refuses overly deep JSON by counting brackets in a flat scan, so a tree is built only from text
 * already known to be shallow enough.
 */
#include "json_bounded.h"

namespace wire {

bool json_nesting_within(std::string_view text, std::size_t bound) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > bound) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard keeps the unsigned depth from wrapping on a stray closer.
            --depth;
        }
    }
    return true;
}

nlohmann::json parse_json(std::string_view text) {
    if (!json_nesting_within(text, kJsonMaxDepth)) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace wire
