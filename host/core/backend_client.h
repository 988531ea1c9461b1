#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "result.h"

namespace varnik {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;
    std::string url;
    std::vector<HttpHeader> headers;
    std::optional<std::string> body;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    // False when the body was cut, stalled or too large; `body` is then empty.
    bool body_complete = true;
};

// Far above the largest real answer (a few hundred KiB), far below what
// would strain memory with many calls in flight.
inline constexpr std::size_t kAnswerLimit = std::size_t{16} * 1024 * 1024;

struct ClientOptions {
    std::chrono::milliseconds total_limit{20000};
    // PEM certificates trusted besides the platform's roots; may be empty.
    std::string extra_ca_pem;
    // Larger answers count as answers whose body cannot be read.
    std::size_t answer_limit = kAnswerLimit;
};

using Clock = std::chrono::steady_clock;

// Empty when no answer arrived: connection, TLS, time limit, a malformed
// address or a header the client refuses to send. An answer whose status
// and headers arrived counts even when its body could not be read.
using ResponseHandler = std::function<void(std::optional<HttpResponse>)>;

// The shared HTTPS client of the background commands. Every request runs on
// one network thread that drives all of them at once, so any number may be
// in flight; idle connections stay open for reuse. Safe to use from any
// thread.
class BackendClient {
  public:
    static wire::Result<std::unique_ptr<BackendClient>> create(const ClientOptions& options);
    // Requests still in flight end as unanswered.
    ~BackendClient();

    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Starts `request` at once; it may run until `deadline` at the latest.
    // `done` runs exactly once, on the network thread: keep it short.
    void start(HttpRequest request, Clock::time_point deadline, ResponseHandler done);

    // The deadline of a request made now.
    Clock::time_point deadline_from(Clock::time_point made_at) const {
        return made_at + options_.total_limit;
    }

    // Starts the request with the full time limit and waits for it.
    std::optional<HttpResponse> send(const HttpRequest& request);

    // Aborts requests in flight and refuses new ones; used when the program ends.
    void cancel_all();

    // The platform's transfer machinery: the network thread and what it drives.
    struct Engine;

  private:
    BackendClient(const ClientOptions& options, std::unique_ptr<Engine> engine);

    ClientOptions options_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace varnik
