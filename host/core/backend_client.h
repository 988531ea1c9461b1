#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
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

// The shared HTTPS client of the background commands. Safe to use from many
// threads at once; each idle handle keeps its connections open for reuse.
class BackendClient {
  public:
    static wire::Result<std::unique_ptr<BackendClient>> create(const ClientOptions& options);
    ~BackendClient();

    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Empty when no answer arrived: connection, TLS, time limit, a malformed
    // address or a header the client refuses to send. An answer whose status
    // and headers arrived counts even when its body could not be read.
    std::optional<HttpResponse> send(const HttpRequest& request);

    // Aborts requests in flight and refuses new ones; used when the program ends.
    void cancel_all();

    // Extra trusted certificates, parsed once.
    struct Pem;

  private:
    BackendClient(const ClientOptions& options, std::unique_ptr<Pem> extra_ca);
    void* acquire_handle();
    void release_handle(void* handle);

    ClientOptions options_;
    std::unique_ptr<Pem> extra_ca_;
    std::mutex mutex_;
    std::vector<void*> idle_handles_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace varnik
