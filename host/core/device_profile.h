#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnik {

struct DeviceProfile {
    std::string id;
    std::string name;
};

inline constexpr std::string_view kDeviceIdFileName = "device-id";

// "Varnik电脑端 · " + the trimmed host name of the machine, or "Varnik电脑端"
// when it is empty or not UTF-8.
std::string device_name(std::string_view host_name);

// Version-4 UUID text from 16 random bytes.
std::string format_uuid_v4(std::array<std::uint8_t, 16> bytes);

// A fresh identity from the operating system's random source.
std::string new_device_id();

// The identity kept in "device-id" of the data folder when its trimmed text is
// longer than 15 bytes; otherwise a fresh one, written back when possible.
// Without a folder, a fresh identity that is not saved.
std::string load_or_create_device_id(const std::optional<std::filesystem::path>& data_folder);

}  // namespace varnik
