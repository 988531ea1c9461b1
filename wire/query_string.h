#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wire {

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as upper-case %XX.
std::string percent_encode(std::string_view text);

// Entries with an empty value are dropped; the rest are sorted by the bytes of
// their keys and joined as key=value with "&".
std::string build_query_string(std::vector<std::pair<std::string, std::string>> entries);

}  // namespace wire
