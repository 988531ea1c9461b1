#pragma once

#include <cstddef>
#include <cstdint>

namespace wire::detail {

// Vector paths for the bulk of a base64 text, used where the processor has
// them; each returns how much it consumed (0 without them) and leaves the
// rest, and every check of the last group, to the table-driven code.

// Encodes whole runs of 24 bytes while at least 28 remain; writes 32
// characters per run.
std::size_t encode_blocks(const std::uint8_t* in, std::size_t size, char* out);

// Decodes whole runs of 32 characters while at least 48 remain, writing 24
// bytes per run but storing 32, so `out` needs room for that; sets `bad`
// when a character outside the alphabet was seen (padding included).
std::size_t decode_blocks(const unsigned char* in, std::size_t size, std::uint8_t* out, bool& bad);

}  // namespace wire::detail
