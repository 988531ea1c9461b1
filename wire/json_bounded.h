#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wire {

// Deeper than any real request or answer. Printing, copying or comparing a
// tree recurses once per level, so nothing deeper is ever made into a tree.
inline constexpr std::size_t kJsonMaxDepth = 1024;

// True when no array or object in `text` opens more than `bound` levels deep,
// counting brackets outside strings without recursion. Exact for valid JSON;
// for any other text it errs towards the deeper count.
bool json_nesting_within(std::string_view text, std::size_t bound);

// The general parser's tree of `text`, or a discarded value when the text is
// not JSON or nests deeper than kJsonMaxDepth. Every text from outside goes
// through here, never straight to the parser.
nlohmann::json parse_json(std::string_view text);

}  // namespace wire
