#include "core/download_name.h"

#include <string>

namespace varnik {
namespace {

constexpr std::size_t kMaxNameBytes = 200;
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
    if (dot == std::string_view::npos || dot == 0) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    const auto slash = suggested.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        suggested.remove_prefix(slash + 1);
    }
    std::string name;
    for (const char c : suggested) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            name += c;
        }
    }
    if (name.size() > kMaxNameBytes) {
        const auto [stem, extension] = split_extension(name);
        const std::size_t room =
            extension.size() < kMaxNameBytes ? kMaxNameBytes - extension.size() : 0;
        name = cut_whole_characters(stem, room) + std::string(extension);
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
            candidate =
                std::string(stem) + " (" + std::to_string(attempt) + ")" + std::string(extension);
        }
        const auto path = folder / candidate;
        if (claim(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace varnik
