#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnik {

using QueryEntries = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view kApiBase = "/api/v1";
inline constexpr std::string_view kInvalidAddressError = "0:接口地址无效";
inline constexpr std::string_view kNetworkError = "0:网络连接失败，请稍后再试";
inline constexpr std::string_view kSealError = "0:加密失败";

// Cuts at the first "?", trims, and refuses anything that could leave the
// API base: empty, no leading "/", "..", a backslash or "://".
std::optional<std::string> checked_path(std::string_view path);

// An HTTP method token (RFC 9110 tchar, at least one).
bool is_method_token(std::string_view method);

// The checked path, followed by "?" and the query string when any entry is left.
// Bytes a URL path cannot carry as they are (blanks, controls, non-ASCII,
// quotes, angle and curly brackets, back quotes, "%" and "#") are written as
// %XX, so the server decodes exactly the path the associated data keeps.
std::string request_target(std::string_view path, QueryEntries query);

// "status:message" for a failed answer, from the opened object's `message`
// or the fallback for the status.
std::string failure_text(long status, const nlohmann::json& opened, bool has_token);

}  // namespace varnik
