/*
 * Pure checks and text building around one backend request. A path passes checked_path before
 * request_target escapes it and adds the query; failure_text turns a failed answer into the
 * "status:message" form. Nothing here keeps state or does I/O.
 */
#include "core/request_rules.h"

#include <algorithm>

#include "core/text.h"
#include "query_string.h"

namespace varnik {

std::optional<std::string> checked_path(std::string_view path) {
    // With no "?", find gives npos and substr keeps the whole text; " /a/b?x=1" becomes "/a/b".
    const std::string_view trimmed = trim_whitespace(path.substr(0, path.find('?')));
    if (trimmed.empty() || trimmed.front() != '/' || trimmed.find("..") != std::string_view::npos ||
        trimmed.find('\\') != std::string_view::npos ||
        trimmed.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

bool is_method_token(std::string_view method) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    // all_of is true for an empty range, hence the separate emptiness test.
    return !method.empty() && std::all_of(method.begin(), method.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               kSymbols.find(ch) != std::string_view::npos;
    });
}

std::string request_target(std::string_view path, QueryEntries query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // "%" and "#" too: the server must see the literal path that the associated
    // data names, so "%2e%2e" cannot become ".." past the path check.
    static constexpr std::string_view kEscaped = "\"#%<>`{}";
    const std::string query_string = wire::build_query_string(std::move(query));
    std::string target;
    for (const char ch : path) {
        // Unsigned, so that bytes from 0x80 up compare as large values and the shift below gives
        // an index of 0 to 15. "中" (E4 B8 AD) becomes "%E4%B8%AD".
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || kEscaped.find(ch) != std::string_view::npos) {
            target += '%';
            target += kHex[c >> 4];
            target += kHex[c & 15];
        } else {
            target += ch;
        }
    }
    if (!query_string.empty()) {
        target += "?" + query_string;
    }
    return target;
}

std::string failure_text(long status, const nlohmann::json& opened, bool has_token) {
    std::string message;
    if (opened.is_object()) {
        const auto found = opened.find("message");
        // get_ref throws on another JSON type, so the string test must come first.
        if (found != opened.end() && found->is_string()) {
            message = std::string(trim_whitespace(found->get_ref<const std::string&>()));
        }
    }
    // Also reached when the message was only white space.
    if (message.empty()) {
        if (status == 401) {
            // With a token, 401 means the session ended; without one, the login itself was
            // refused.
            message = has_token ? "登录已失效，请重新登录" : "账号或密码错误";
        } else if (status == 429) {
            message = "登录太频繁，请稍后再试";
        } else {
            message = "请求失败（" + std::to_string(status) + "）";
        }
    }
    return std::to_string(status) + ":" + message;
}

}  // namespace varnik
