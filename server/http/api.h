#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace http {

// The signed-in employee behind a request.
struct Caller {
    std::int64_t id = 0;
    bool is_manager = false;
    std::string token_hash;
};

struct ApiRequest {
    std::string method;                        // upper case
    std::string path;                          // below "/api/v1"
    std::vector<std::string> params;           // captures of the route pattern
    std::map<std::string, std::string> query;  // first value of each name
    nlohmann::json body = nlohmann::json::object();
    std::string device_id;
    Caller caller;
    std::int64_t now = 0;

    std::int64_t id_param(std::size_t index = 0) const;
    std::string query_text(const std::string& name) const;
    // Body members read tolerantly: text only as text, numbers as numbers.
    std::string text(const std::string& name) const;
    std::string trimmed(const std::string& name) const;
    std::optional<double> number(const std::string& name) const;
    std::optional<bool> flag(const std::string& name) const;
};

// NOLINTNEXTLINE(bugprone-exception-escape): json's noexcept move is misread by the check.
struct ApiReply {
    int status = 200;
    nlohmann::json body;
    // When not empty, the answer as JSON text, sent in place of `body`.
    std::string text;
};

// 200 with `ok` true beside the given members.
ApiReply ok(nlohmann::json members = nlohmann::json::object());
ApiReply created(nlohmann::json members);
ApiReply refuse(int status, const std::string& message);
ApiReply bad_request(const std::string& message);
ApiReply not_found(const std::string& message = "记录不存在");

std::string trim(const std::string& text);

// The first `max_chars` UTF-8 characters of `text`, never cutting one in half.
std::string first_chars(const std::string& text, std::size_t max_chars);

// The ASCII digits of `text`, in order.
std::string digits_of(const std::string& text);

}  // namespace http
