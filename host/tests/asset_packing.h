#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnik {

struct Packed {
    std::string path;
    std::string raw;
    std::vector<std::uint8_t> bytes;
};

// Packs a file as this platform's build does.
Packed pack(std::string path, std::string raw);

// Brotli notices a changed byte; files stored as they are cannot.
extern const bool kPackingDetectsDamage;

}  // namespace varnik
