#pragma once

#include <string>
#include <string_view>

namespace varnik {

// Removes leading and trailing white space, including the Unicode spaces a
// Chinese message may carry (U+3000 and friends).
std::string_view trim_whitespace(std::string_view text);

bool is_valid_utf8(std::string_view text);

// Replaces every ill-formed sequence with U+FFFD, one per offending byte.
std::string replace_invalid_utf8(std::string_view text);

// Upper-cases a-z only; every other byte is kept.
std::string ascii_upper(std::string_view text);

}  // namespace varnik
