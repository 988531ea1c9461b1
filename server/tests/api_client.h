#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "envelope.h"

namespace httplib {
class SSLClient;
}

namespace testing_support {

// NOLINTNEXTLINE(bugprone-exception-escape): json's noexcept move is misread by the check.
struct ApiAnswer {
    int status = 0;       // 0: no HTTP answer
    bool opened = false;  // the answer's envelope opened
    nlohmann::json body;  // the opened object, or null
    std::string raw;      // the body as it came

    bool ok() const {
        return opened && body.value("ok", false) && (status == 200 || status == 201);
    }
    std::string message() const { return body.is_object() ? body.value("message", "") : ""; }
};

// A keep-alive HTTPS client that seals requests and opens answers like the
// desktop host does.
class ApiClient {
  public:
    ApiClient(const std::string& host, int port, const wire::EnvelopeKey& key,
              std::string device_id = "test-device-1", std::function<std::int64_t()> clock = {});
    ~ApiClient();
    ApiClient(ApiClient&&) noexcept;
    ApiClient& operator=(ApiClient&&) noexcept;

    ApiAnswer get(const std::string& path, const std::map<std::string, std::string>& query = {},
                  const std::string& token = "");
    ApiAnswer post(const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
                   const std::string& token = "");
    // Sends `body` as it is (no sealing) and tries to open the answer.
    ApiAnswer post_raw(const std::string& path, const std::string& body, const std::string& token);
    // Seals for one path and sends to another.
    ApiAnswer post_sealed_for(const std::string& sealed_path, const std::string& sent_path,
                              const nlohmann::json& body, const std::string& token,
                              std::int64_t sealed_at);

    httplib::SSLClient& http() { return *client_; }

  private:
    ApiAnswer finish(const std::string& method, const std::string& path, int status,
                     const std::string& body);
    std::int64_t now() const;

    std::unique_ptr<httplib::SSLClient> client_;
    wire::EnvelopeKey key_;
    std::string device_id_;
    std::function<std::int64_t()> clock_;
};

}  // namespace testing_support
