#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app_context.h"
#include "http/https_server.h"
#include "http/router.h"
#include "result.h"
#include "store/database.h"

struct BackendConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string cert_path;
    std::string key_path;
    wire::EnvelopeKey envelope_key{};
    std::string db_path = ":memory:";
    bool test_hooks = false;
    http::LogSink log;
    std::function<std::int64_t()> clock;  // Unix seconds; the system clock when empty
    http::GuardLimits guard;
};

// The whole demo backend: a freshly seeded store behind the HTTPS server,
// bound and ready to serve.
class DemoBackend {
  public:
    static wire::Result<std::unique_ptr<DemoBackend>> open(BackendConfig config);

    const std::string& origin() const { return app_->origin; }
    AppContext& context() { return *app_; }
    bool serve() { return server_->serve(); }
    void stop() { server_->stop(); }

  private:
    DemoBackend() = default;

    std::unique_ptr<store::Database> db_;
    std::unique_ptr<AppContext> app_;
    http::Router router_;
    std::unique_ptr<http::HttpsServer> server_;
};
