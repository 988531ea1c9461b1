#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// The fuzzer's bytes as text, and the one way a property check fails: abort,
// which libFuzzer reports as a crash with its input saved.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}
