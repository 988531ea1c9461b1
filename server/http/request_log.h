#pragma once

#include <functional>
#include <string>

namespace http {

using LogSink = std::function<void(const std::string&)>;

// One line per request: method, path, status and duration. Never a body, a
// query, a header or a token.
std::string request_log_line(const std::string& method, const std::string& path, int status,
                             double duration_ms);

}  // namespace http
