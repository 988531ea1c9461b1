/*
 * Sends test requests under `/api/v1` and turns the responses into `ApiAnswer` values. A normal
 * `post` passes through `post_sealed_for`, which seals the body, and `post_raw`, which sends it;
 * `get` has no body to seal. Both ways end in `finish`, which tries to open the answer's envelope
 * with the same key. A request without an HTTP answer gives a default `ApiAnswer` with status 0.
 */
#include "api_client.h"

#include <httplib.h>

#include <chrono>

#include "query_string.h"

namespace testing_support {
namespace {

// The server closes kept-alive connections that sit idle; a request that finds
// its connection closed goes once more on a new one, as libcurl's does.
template <class Send>
httplib::Result send_reconnecting(Send send) {
    auto res = send();
    // Just these two errors lead to a second try; a failed connection is reported at once. `send`
    // may run twice, so it must be able to issue the same request again.
    if (!res && (res.error() == httplib::Error::Read || res.error() == httplib::Error::Write)) {
        res = send();
    }
    return res;
}

}  // namespace

ApiClient::ApiClient(const std::string& host, int port, const wire::EnvelopeKey& key,
                     std::string device_id, std::function<std::int64_t()> clock)
    : client_(std::make_unique<httplib::SSLClient>(host, port)),
      key_(key),
      device_id_(std::move(device_id)),
      clock_(std::move(clock)) {
    client_->enable_server_certificate_verification(false);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    client_->set_read_timeout(20, 0);
}

// These are defined here, where `SSLClient` is a complete type; the header only declares it, and
// `unique_ptr` needs the full type to delete it.
ApiClient::~ApiClient() = default;
ApiClient::ApiClient(ApiClient&&) noexcept = default;
ApiClient& ApiClient::operator=(ApiClient&&) noexcept = default;

std::int64_t ApiClient::now() const {
    // The same clock dates what `post` seals and goes into the opening of answers, so a test that
    // passes one controls both.
    if (clock_) {
        return clock_();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ApiAnswer ApiClient::finish(const std::string& method, const std::string& path, int status,
                            const std::string& body) {
    ApiAnswer answer;
    answer.status = status;
    answer.raw = body;
    // With exceptions off, a body that is not JSON gives a discarded value, so `opened` stays
    // false while `status` and `raw` are still filled.
    const auto envelope = nlohmann::json::parse(body, nullptr, false);
    if (!envelope.is_discarded()) {
        // The envelope is opened for the path without its query string, also after a `get`.
        auto opened = wire::open_envelope(key_, method, "/api/v1" + path, envelope, now());
        if (opened) {
            answer.opened = true;
            answer.body = std::move(opened).value();
        }
    }
    return answer;
}

ApiAnswer ApiClient::get(const std::string& path, const std::map<std::string, std::string>& query,
                         const std::string& token) {
    std::vector<std::pair<std::string, std::string>> entries(query.begin(), query.end());
    const std::string qs = wire::build_query_string(entries);
    httplib::Headers headers{
        {"accept", "application/json"}, {"x-device-id", device_id_}, {"x-client", "desktop"}};
    if (!token.empty()) {
        headers.emplace("authorization", "Bearer " + token);
    }
    const auto res = send_reconnecting(
        [&] { return client_->Get("/api/v1" + path + (qs.empty() ? "" : "?" + qs), headers); });
    if (!res) {
        return {};
    }
    return finish("GET", path, res->status, res->body);
}

ApiAnswer ApiClient::post(const std::string& path, const nlohmann::json& body,
                          const std::string& token) {
    return post_sealed_for(path, path, body, token, now());
}

ApiAnswer ApiClient::post_sealed_for(const std::string& sealed_path, const std::string& sent_path,
                                     const nlohmann::json& body, const std::string& token,
                                     std::int64_t sealed_at) {
    auto sealed =
        wire::seal_envelope(key_, "POST", "/api/v1" + sealed_path, body.dump(), sealed_at);
    // A failed seal looks to the caller like a request without an HTTP answer: status 0.
    if (!sealed) {
        return {};
    }
    // The answer is opened under `sent_path`, not under the path the body was sealed for.
    return post_raw(sent_path, sealed.value().dump(), token);
}

ApiAnswer ApiClient::post_raw(const std::string& path, const std::string& body,
                              const std::string& token) {
    httplib::Headers headers{
        {"accept", "application/json"}, {"x-device-id", device_id_}, {"x-client", "desktop"}};
    if (!token.empty()) {
        headers.emplace("authorization", "Bearer " + token);
    }
    const auto res = send_reconnecting(
        [&] { return client_->Post("/api/v1" + path, headers, body, "application/json"); });
    if (!res) {
        return {};
    }
    return finish("POST", path, res->status, res->body);
}

}  // namespace testing_support
