#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace http {

inline constexpr const char* kNumberNotWhole = "数字必须是整数";
inline constexpr const char* kNumberOutOfRange = "数字超出范围";
inline constexpr const char* kBodyTooDeep = "请求内容层级过深";

// Checks every number in a request body before any handler casts one: amounts
// (money, weight, distance, named below) may carry fractions within a trillion
// either way; every other number must be whole and exact in a double
// (|n| < 2^53). Bodies nested past 32 levels are refused too. Answers the
// message of the first fault, or nothing.
std::optional<std::string> body_number_fault(const nlohmann::json& body);

}  // namespace http
