#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace http {

// The longest device identity taken from the x-device-id header.
inline constexpr std::size_t kMaxDeviceIdChars = 128;

// Checks every text in a request body before any handler stores one: the
// members named in the table below have their own limit and name in the
// message, every other text (nested ones included) a general limit, counted
// in characters. Answers the message of the first fault, or nothing.
std::optional<std::string> body_text_fault(const nlohmann::json& body);

}  // namespace http
