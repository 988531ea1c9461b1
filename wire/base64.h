#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

using Bytes = std::vector<std::uint8_t>;

// Standard alphabet with "=" padding.
std::string base64_encode(const std::uint8_t* data, std::size_t size);
// The same text added to the end of `out`, with no copy in between.
void base64_encode_append(std::string& out, const std::uint8_t* data, std::size_t size);
inline std::string base64_encode(const Bytes& bytes) {
    return base64_encode(bytes.data(), bytes.size());
}

// Accepts only canonical text: length a multiple of four, padding only at the
// end and only as much as needed, unused trailing bits zero, no white space.
std::optional<Bytes> base64_decode_strict(std::string_view text);

}  // namespace wire
