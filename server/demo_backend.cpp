/*
 * Builds the backend in dependency order: database, schema and seed data, shared context, routes,
 * then the server bound to its port. Each step that fails returns a message, and the half-built
 * object is released on the way out. Serving itself starts later, through serve().
 */
#include "demo_backend.h"

#include <chrono>
#include <exception>

#include "api/families.h"
#include "store/schema.h"
#include "store/seed.h"

namespace {

std::int64_t system_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

wire::Result<std::unique_ptr<DemoBackend>> DemoBackend::open(BackendConfig config) {
    using Opened = wire::Result<std::unique_ptr<DemoBackend>>;
    if (!config.clock) {
        config.clock = system_now;
    }
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<DemoBackend> backend(new DemoBackend());
    backend->db_ = std::make_unique<store::Database>(config.db_path);
    if (!backend->db_->is_open()) {
        return Opened::failure("cannot open the database " + config.db_path);
    }
    try {
        store::create_schema(*backend->db_);
        store::seed_demo_data(*backend->db_, config.clock());
    } catch (const std::exception& e) {
        return Opened::failure(std::string("cannot seed the database: ") + e.what());
    }
    // The context refers to the database instead of owning it, so db_ must stay alive as long as
    // app_. The origin stays empty until the port is known.
    backend->app_.reset(new AppContext{*backend->db_, config.envelope_key, {}, "", {}, {}});
    backend->router_ = api::build_router();
    if (config.test_hooks) {
        api::register_bench_answer(backend->router_);
    }
    backend->server_ = std::make_unique<http::HttpsServer>(
        *backend->app_, backend->router_,
        http::ServerOptions{config.cert_path, config.key_path, config.test_hooks, config.log,
                            config.clock, config.guard});
    if (!backend->server_->valid()) {
        return Opened::failure("cannot load the TLS certificate or key");
    }
    const auto port = backend->server_->bind(config.host, config.port);
    if (!port) {
        return Opened::failure("cannot listen on " + config.host + ":" +
                               std::to_string(config.port));
    }
    const std::string host =
        config.host.find(':') != std::string::npos ? "[" + config.host + "]" : config.host;
    backend->app_->origin = "https://" + host + ":" + std::to_string(*port);
    return Opened(std::move(backend));
}
