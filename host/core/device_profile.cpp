/*
 * Provides this device's id and display name. load_or_create_device_id prefers the id saved in the
 * data folder and otherwise takes one from new_device_id, which draws 16 random bytes and has
 * format_uuid_v4 print them. Trouble with the folder or file is not reported: the caller still
 * gets an id, but one that could not be saved will differ at the next start.
 */
#include "core/device_profile.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "core/text.h"
#include "envelope.h"

namespace varnik {

std::string device_name(std::string_view host_name) {
    static constexpr std::string_view kPrefix = "Varnik电脑端";
    const std::string_view name =
        is_valid_utf8(host_name) ? trim_whitespace(host_name) : std::string_view();
    if (name.empty()) {
        return std::string(kPrefix);
    }
    return std::string(kPrefix) + " · " + std::string(name);
}

std::string format_uuid_v4(std::array<std::uint8_t, 16> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Sets the version and variant bits a version-4 UUID must have: 0xFF in byte 6 becomes 0x4F,
    // and in byte 8 it becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

std::string new_device_id() {
    std::array<std::uint8_t, 16> bytes{};
    if (!wire::random_bytes(bytes.data(), bytes.size())) {
        // The OS source failing is near impossible; still never hand out a constant.
        std::random_device device;
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    return format_uuid_v4(bytes);
}

std::string load_or_create_device_id(const std::optional<std::filesystem::path>& data_folder) {
    if (!data_folder) {
        return new_device_id();
    }
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(*data_folder, error);
    if (error) {
        return new_device_id();
    }

    const auto file = *data_folder / kDeviceIdFileName;
    if (std::ifstream in{file, std::ios::binary}) {
        const std::string content{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        if (is_valid_utf8(content)) {
            const std::string_view trimmed = trim_whitespace(content);
            // Only encoding and length are checked, so a saved id that is not in UUID form is kept
            // as it is.
            if (trimmed.size() > 15) {
                return std::string(trimmed);
            }
        }
    }
    std::string id = new_device_id();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << id;
    return id;
}

}  // namespace varnik
