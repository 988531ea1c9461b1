#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace api {

inline constexpr std::int64_t kFeedbackWindowSeconds = std::int64_t{15} * 86400;
inline constexpr std::int64_t kReturningWindowSeconds = std::int64_t{5} * 86400;
inline constexpr std::int64_t kHoldingWindowSeconds = 86400;

bool is_old_shipper_channel(const std::string& channel);
std::string channel_label(const std::string& channel);
nlohmann::json lead_channels();
std::string feedback_label(const std::string& result);
// "还剩 N 天" / "还剩 N 小时" / "还剩 N 分钟" until `at`.
std::string time_left_text(std::int64_t at, std::int64_t now);

}  // namespace api
