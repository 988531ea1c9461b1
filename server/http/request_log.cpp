/*
 * Formats the log line of one request, for example "GET /leads 200 12.3ms", with the duration
 * rounded to one decimal.
 */
#include "request_log.h"

#include <cstdio>

namespace http {

std::string request_log_line(const std::string& method, const std::string& path, int status,
                             double duration_ms) {
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.1fms", duration_ms);
    return method + " " + path + " " + std::to_string(status) + " " + duration;
}

}  // namespace http
