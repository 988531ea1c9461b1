#include "first_paint.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace varnik::linux_host {
namespace {

// Field 22 of /proc/self/stat, in clock ticks since boot; the fields are
// counted after the command name, which may itself hold blanks.
std::optional<long long> start_ticks() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto name_end = text.rfind(')');
    if (name_end == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(name_end + 1));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            long long ticks = 0;
            const auto [end, ec] =
                std::from_chars(field.data(), field.data() + field.size(), ticks);
            if (ec != std::errc() || end != field.data() + field.size()) {
                return std::nullopt;
            }
            return ticks;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> milliseconds_since_process_start() {
    const auto ticks = start_ticks();
    const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ticks || ticks_per_second <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double now_ms = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
    return now_ms - static_cast<double>(*ticks) * 1000.0 / static_cast<double>(ticks_per_second);
}

bool write_first_paint(const std::filesystem::path& file, double milliseconds) {
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << std::llround(milliseconds) << "\n";
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    return !error;
}

}  // namespace varnik::linux_host
