#include "core/download_name.h"

#include <string>

namespace varnik {
namespace {

constexpr std::size_t kMaxNameBytes = 200;
// Longer than any real extension: such a tail is cut like the rest.
constexpr std::size_t kMaxExtensionBytes = 32;
constexpr int kMaxAttempts = 1000;

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// Cuts at a character boundary so a Chinese title never ends in half a character.
std::string cut_whole_characters(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) {
        return std::string(text);
    }
    std::size_t end = max_bytes;
    while (end > 0 && is_continuation_byte(text[end])) {
        --end;
    }
    return std::string(text.substr(0, end));
}

// Splits "name.ext" into "name" and ".ext"; a leading dot is part of the name.
std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

// The stem, cut so that stem, suffix and extension fit the limit together.
std::string fitted(std::string_view stem, std::string_view suffix, std::string_view extension) {
    const std::size_t room = kMaxNameBytes - suffix.size() - extension.size();
    return cut_whole_characters(stem, room) + std::string(suffix) + std::string(extension);
}

// Characters that change the order or look of the text around them (bidi
// overrides, isolates and marks) would let "exe.ics" show as "sci.exe".
bool is_direction_control(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
    };
    if (byte(0) == 0xE2 && byte(1) == 0x80 &&
        ((byte(2) >= 0x8E && byte(2) <= 0x8F) || (byte(2) >= 0xAA && byte(2) <= 0xAE))) {
        length = 3;  // U+200E, U+200F, U+202A to U+202E
        return true;
    }
    if (byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) {
        length = 3;  // U+2066 to U+2069
        return true;
    }
    if ((byte(0) == 0xD8 && byte(1) == 0x9C) ||
        (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)) {
        length = 2;  // U+061C, and the C1 controls U+0080 to U+009F
        return true;
    }
    return false;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    const auto slash = suggested.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        suggested.remove_prefix(slash + 1);
    }
    std::string name;
    for (std::size_t i = 0; i < suggested.size(); ++i) {
        std::size_t length = 0;
        if (is_direction_control(suggested, i, length)) {
            i += length - 1;
        } else if (static_cast<unsigned char>(suggested[i]) >= 0x20 && suggested[i] != 0x7F) {
            name += suggested[i];
        }
    }
    if (name.size() > kMaxNameBytes) {
        const auto [stem, extension] = split_extension(name);
        name = fitted(stem, "", extension);
    }
    if (name.empty() || name == "." || name == "..") {
        return "download";
    }
    return name;
}

std::optional<std::filesystem::path> claim_download_path(
    const std::filesystem::path& folder, std::string_view name,
    const std::function<bool(const std::filesystem::path&)>& claim) {
    const auto [stem, extension] = split_extension(name);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string candidate(name);
        if (attempt > 0) {
            candidate = fitted(stem, " (" + std::to_string(attempt) + ")", extension);
        }
        const auto path = folder / candidate;
        if (claim(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace varnik
