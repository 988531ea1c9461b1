#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Shanghai has kept UTC+8 without daylight saving since 1991, so wall time is
// a fixed offset whatever the machine's own zone.
inline constexpr std::int64_t kShanghaiOffsetSeconds = std::int64_t{8} * 3600;

// "YYYY-MM-DD HH:MM:SS" of a Unix time in Asia/Shanghai.
std::string shanghai_date_time(std::int64_t unix_seconds);
// "YYYY-MM-DD" of a Unix time in Asia/Shanghai.
std::string shanghai_date(std::int64_t unix_seconds);
// Unix time of Shanghai midnight starting the day that holds `unix_seconds`.
std::int64_t shanghai_day_start(std::int64_t unix_seconds);
// Reads "YYYY-MM-DD HH:MM[:SS]" (or with "T") as Shanghai wall time.
std::optional<std::int64_t> parse_shanghai_date_time(std::string_view text);
// Reads "YYYY-MM-DD" as the Shanghai midnight starting that day.
std::optional<std::int64_t> parse_shanghai_date(std::string_view text);

}  // namespace store
