/*
 * Tables of inputs and exact results for the rules a request passes through: the path check, the
 * method check, the building of the target and the text for a failed answer. Everything runs in
 * memory, with no server or connection.
 */
#include "core/request_rules.h"

#include <gtest/gtest.h>

namespace varnik {
namespace {

TEST(RequestRules, PathCheck) {
    // Dot segments count only in the path: "/orders?status=1&x=../.." gives "/orders", while
    // "/a/../admin" is refused. Dots inside a name, as in "/a.b/c", are fine. Trimming also covers
    // the ideographic space U+3000.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/auth/me", "/auth/me"},
        {"  /orders \n", "/orders"},
        {"/orders?status=1&x=../..", "/orders"},
        {"/orders?", "/orders"},
        {"\u3000/orders\u3000", "/orders"},
        {"/contacts/transfer-all", "/contacts/transfer-all"},
        {"/a.b/c", "/a.b/c"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"?/orders", std::nullopt},
        {"orders", std::nullopt},
        {"https://evil.example/x", std::nullopt},
        {"/x://y", std::nullopt},
        {"/a/../admin", std::nullopt},
        {"/..", std::nullopt},
        {"/a\\b", std::nullopt},
        {" ../x", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(checked_path(path), expected) << '"' << path << '"';
    }
}

TEST(RequestRules, MethodToken) {
    for (const char* method : {"GET", "POST", "DELETE", "M-SEARCH", "X_Y.Z~!", "P1"}) {
        EXPECT_TRUE(is_method_token(method)) << method;
    }
    for (const char* method : {"", "GE T", "GET\r\n", "PO(ST", "P/ST", "GÉT", "A\"B", "A:B"}) {
        EXPECT_FALSE(is_method_token(method)) << method;
    }
}

TEST(RequestRules, RequestTarget) {
    // Entries are sorted by the bytes of their key, so "B" comes before "a" and "z" before the
    // Chinese key, and empty values are dropped. A slash stays in a path but becomes %2F in a
    // value. A percent sign in the path is encoded too, so "%2e%2e" turns into "%252e%252e" and
    // one decoding gives back the text as written.
    const std::tuple<std::string, QueryEntries, std::string> cases[] = {
        {"/orders", {}, "/orders"},
        {"/orders", {{"empty", ""}}, "/orders"},
        {"/orders",
         {{"q", "张 三"}, {"page", "1"}, {"empty", ""}},
         "/orders?page=1&q=%E5%BC%A0%20%E4%B8%89"},
        {"/x", {{"ab", "1"}, {"a", "2"}, {"B", "3"}}, "/x?B=3&a=2&ab=1"},
        {"/x", {{"键", "v"}, {"z", "1"}}, "/x?z=1&%E9%94%AE=v"},
        {"/x", {{"k", "a+b&c=d/e~f.g_h-i"}}, "/x?k=a%2Bb%26c%3Dd%2Fe~f.g_h-i"},
        {"/contacts/张 三", {}, "/contacts/%E5%BC%A0%20%E4%B8%89"},
        {"/a\"<>`{}|%41", {}, "/a%22%3C%3E%60%7B%7D|%2541"},
        {"/a/%2e%2e/admin#x", {{"k", "v"}}, "/a/%252e%252e/admin%23x?k=v"},
    };
    for (const auto& [path, query, expected] : cases) {
        EXPECT_EQ(request_target(path, query), expected);
    }
}

TEST(RequestRules, FailureText) {
    struct Case {
        long status;
        nlohmann::json opened;
        bool has_token;
        std::string expected;
    };
    // A message that is a string and not blank after trimming wins; a missing, blank or non-string
    // one, such as 42, falls back to the text for the status. For 401 that text depends on
    // has_token: an expired login with a token, wrong credentials without. Colons in the message
    // stay, so only the first one separates the status.
    const Case cases[] = {
        {200, {{"ok", false}}, true, "200:请求失败（200）"},
        {200, {{"ok", false}, {"message", "  手机号已存在 "}}, true, "200:手机号已存在"},
        {204, nlohmann::json::object(), true, "204:请求失败（204）"},
        {401, nlohmann::json::object(), true, "401:登录已失效，请重新登录"},
        {401, nlohmann::json::object(), false, "401:账号或密码错误"},
        {401, {{"message", "设备未授权"}}, true, "401:设备未授权"},
        {429, nlohmann::json::object(), false, "429:登录太频繁，请稍后再试"},
        {429, {{"message", "\t"}}, false, "429:登录太频繁，请稍后再试"},
        {500, {{"message", 42}}, true, "500:请求失败（500）"},
        {502, nlohmann::json::array(), true, "502:请求失败（502）"},
        {400, {{"message", "a:b"}}, true, "400:a:b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_text(c.status, c.opened, c.has_token), c.expected) << c.opened;
    }
}

}  // namespace
}  // namespace varnik
