/*
 * Converts between Unix seconds and Shanghai wall time by adding or subtracting one fixed offset.
 * Formatting shifts the time and then reads it as if it were UTC; parsing checks the layout, reads
 * the digits, validates the calendar date and subtracts the offset. Text that fails a check gives
 * nullopt, not an exception.
 */
#include "shanghai_time.h"

#include <chrono>
#include <cstdio>

namespace store {
namespace {

using namespace std::chrono;

// Signs and spaces are refused too, so a value that comes back is never negative.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::int64_t> wall_to_unix(int y, int mo, int d, int h, int mi, int s) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // Lower bounds of the time need no test because `digits` yields no negative values. 30
    // February fails `ok()`; 24:00 and second 60 are refused.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    const auto days = sys_days(ymd).time_since_epoch().count();
    // 1970-01-01 08:00:00 gives 0 + 28800 - 28800 = 0.
    return static_cast<std::int64_t>(days) * 86400 + std::int64_t{h} * 3600 +
           std::int64_t{mi} * 60 + s - kShanghaiOffsetSeconds;
}

}  // namespace

std::string shanghai_date_time(std::int64_t unix_seconds) {
    const sys_seconds at{seconds{unix_seconds + kShanghaiOffsetSeconds}};
    // `floor` rounds down before 1970 too, which keeps the time of day from going negative.
    const auto day_point = floor<days>(at);
    const year_month_day ymd{day_point};
    const hh_mm_ss hms{at - day_point};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return out;
}

std::string shanghai_date(std::int64_t unix_seconds) {
    return shanghai_date_time(unix_seconds).substr(0, 10);
}

std::int64_t shanghai_day_start(std::int64_t unix_seconds) {
    const std::int64_t local = unix_seconds + kShanghaiOffsetSeconds;
    // Plain division rounds toward zero, so negative values are moved down first: local -1 gives
    // -86400 / 86400 = day -1, not day 0.
    const std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return day * 86400 - kShanghaiOffsetSeconds;
}

std::optional<std::int64_t> parse_shanghai_date_time(std::string_view text) {
    if (text.size() != 16 && text.size() != 19) {
        return std::nullopt;
    }
    // The length test above makes these indexes valid; index 16 is read only in the 19-character
    // form.
    if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || (text.size() == 19 && text[16] != ':')) {
        return std::nullopt;
    }
    const auto y = digits(text, 0, 4);
    const auto mo = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2);
    const auto mi = digits(text, 14, 2);
    const auto s = text.size() == 19 ? digits(text, 17, 2) : std::optional<int>(0);
    if (!y || !mo || !d || !h || !mi || !s) {
        return std::nullopt;
    }
    return wall_to_unix(*y, *mo, *d, *h, *mi, *s);
}

std::optional<std::int64_t> parse_shanghai_date(std::string_view text) {
    if (text.size() != 10) {
        return std::nullopt;
    }
    return parse_shanghai_date_time(std::string(text) + " 00:00");
}

}  // namespace store
