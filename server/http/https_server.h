#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "connection_guard.h"
#include "request_log.h"
#include "router.h"

struct AppContext;

namespace httplib {
class SSLServer;
}

namespace http {

struct ServerOptions {
    std::string cert_path;
    std::string key_path;
    bool test_hooks = false;
    LogSink log;
    std::function<std::int64_t()> clock;  // Unix seconds
    GuardLimits guard;
};

// The HTTPS front: the sealed API under "/api/v1", signed upload PUTs under
// "/storage/", and the optional test hooks.
class HttpsServer {
  public:
    HttpsServer(AppContext& app, const Router& router, ServerOptions options);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    bool valid() const;
    // Binds and listens; port 0 picks a free port. Answers the bound port.
    std::optional<int> bind(const std::string& host, int port);
    // Serves until stop(); call after bind().
    bool serve();
    void stop();

  private:
    void install_handlers();

    AppContext& app_;
    const Router& router_;
    ServerOptions options_;
    // Outlives the server, whose workers report to it.
    std::shared_ptr<ConnectionGuard> guard_;
    std::unique_ptr<httplib::SSLServer> server_;
};

}  // namespace http
