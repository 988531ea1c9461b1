/*
 * Serves the sealed API, uploads and test hooks over TLS with httplib. The constructor ties one
 * ConnectionGuard to the server's callbacks: the TLS handshake begins a slot, the pre-routing and
 * logger hooks update it, and the pool's after-each hook ends it, all on the worker's thread. An
 * API request is dispatched, sealed and timed within one handler. The order of use is construct,
 * valid(), bind(), then serve(), which blocks until stop().
 */
#include "https_server.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

#include "api_dispatch.h"
#include "app_context.h"
#include "connection_pool.h"
#include "envelope_gate.h"
#include "test_hooks.h"
#include "upload_storage.h"

namespace http {
namespace {

constexpr std::size_t kWorkerThreads = 32;
// Applies to the body as received, so for an API call it bounds the sealed envelope and not the
// JSON inside.
constexpr std::size_t kMaxBodyBytes = std::size_t{12} * 1024 * 1024;

std::map<std::string, std::string> first_values(const httplib::Params& params) {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : params) {
        // emplace leaves an existing key alone, so "a=1&a=2" gives 1.
        out.emplace(name, value);
    }
    return out;
}

bool is_loopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// A connection starts on its worker when the TLS handshake does.
void on_tls_step(const SSL* ssl, int where, int) {
    if ((where & SSL_CB_HANDSHAKE_START) == 0) {
        return;
    }
    auto* guard = static_cast<ConnectionGuard*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    guard->begin(SSL_get_fd(ssl));
}

}  // namespace

HttpsServer::HttpsServer(AppContext& app, const Router& router, ServerOptions options)
    : app_(app),
      router_(router),
      options_(std::move(options)),
      guard_(std::make_shared<ConnectionGuard>(options_.guard)),
      server_(std::make_unique<httplib::SSLServer>(options_.cert_path.c_str(),
                                                   options_.key_path.c_str())) {
    // The pool lives while the server listens; the answer hook runs on its
    // threads.
    auto pool = std::make_shared<std::atomic<const ConnectionPool*>>(nullptr);
    // httplib calls this when it starts listening and then owns the pool. Until then the shared
    // pointer is null, which the post-routing hook checks for.
    server_->new_task_queue = [pool, guard = guard_] {
        auto* created = new ConnectionPool(kWorkerThreads, [guard] { guard->end(); });
        *pool = created;
        return created;
    };
    if (SSL_CTX* context = server_->ssl_context()) {
        // The info callback is a plain function and cannot capture, so it finds the guard through
        // the context's app data.
        SSL_CTX_set_app_data(context, guard_.get());
        SSL_CTX_set_info_callback(context, on_tls_step);
    }
    server_->set_pre_routing_handler([guard = guard_](const httplib::Request&, httplib::Response&) {
        guard->reading_done();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // httplib calls the logger once the response has been written, so the wait for the
    // connection's next request is measured from there.
    server_->set_logger(
        [guard = guard_](const httplib::Request&, const httplib::Response&) { guard->answered(); });
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_keep_alive_max_count(100000);
    // An idle kept-alive connection holds a worker thread this long at most.
    server_->set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(options_.guard.kept_alive_idle).count());
    // While connections wait for a worker, each busy one closes after its
    // current answer: a client that keeps its connections busy cannot shut a
    // new client out.
    server_->set_post_routing_handler([pool](const httplib::Request&, httplib::Response& res) {
        const ConnectionPool* current = pool->load();
        if (current != nullptr && current->waiting() > 0) {
            res.set_header("Connection", "close");
        }
    });
    // Small sealed answers must not wait for delayed acknowledgements.
    server_->set_tcp_nodelay(true);
    install_handlers();
}

HttpsServer::~HttpsServer() = default;

bool HttpsServer::valid() const { return server_->is_valid(); }

// Port 0 lets the system choose, and the chosen port is returned; otherwise the requested one
// comes back. Empty when binding fails.
std::optional<int> HttpsServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int bound = server_->bind_to_any_port(host);
        return bound > 0 ? std::optional<int>(bound) : std::nullopt;
    }
    return server_->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

// Needs a successful bind() first. It blocks the calling thread, so stop() has to come from
// another one.
bool HttpsServer::serve() { return server_->listen_after_bind(); }

void HttpsServer::stop() { server_->stop(); }

void HttpsServer::install_handlers() {
    // Wraps a handler so that its duration and final status reach the log, when one is set. The
    // wrapper captures this, so the object must stay in place while the server runs.
    auto timed = [this](auto work) {
        return [this, work](const httplib::Request& req, httplib::Response& res) {
            const auto started = std::chrono::steady_clock::now();
            work(req, res);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - started;
            if (options_.log) {
                options_.log(request_log_line(req.method, req.path, res.status, took.count()));
            }
        };
    };

    auto api = timed([this](const httplib::Request& req, httplib::Response& res) {
        // The delay comes before the clock is read, so it does not age the time the request is
        // judged by. The route pattern ensures that the path starts with kApiBase.
        if (options_.test_hooks) {
            std::this_thread::sleep_for(app_.slow_rule.delay_for(
                req.method, req.path.substr(std::string_view(kApiBase).size())));
        }
        // One reading serves both dispatch() and the sealing, so session, request and answer are
        // measured by the same time.
        const std::int64_t now = options_.clock();
        IncomingRequest in{req.method,
                           req.path,
                           first_values(req.params),
                           req.get_header_value("authorization"),
                           req.get_header_value("x-device-id"),
                           req.body};
        const ApiReply reply = dispatch(app_, router_, in, now);
        auto sealed = seal_answer(app_.envelope_key, req.method, req.path, reply, now);
        // There is no envelope to send at this point, so the failure goes out as plain JSON.
        if (!sealed) {
            res.status = 500;
            res.set_content(R"({"ok":false,"message":"加密失败"})", "application/json");
            return;
        }
        res.status = reply.status;
        res.set_content(sealed.value(), "application/json");
    });
    const std::string api_pattern = std::string(kApiBase) + "/.*";
    server_->Get(api_pattern, api);
    server_->Post(api_pattern, api);
    server_->Put(api_pattern, api);
    server_->Delete(api_pattern, api);
    server_->Patch(api_pattern, api);

    // The pattern needs at least one character after the prefix, which becomes matches[1]. The
    // body is passed on as received, without an envelope, and the answer is a status alone.
    server_->Put(std::string(kStoragePrefix) + "(.+)",
                 timed([this](const httplib::Request& req, httplib::Response& res) {
                     UploadPut put{req.matches[1].str(), first_values(req.params),
                                   req.get_header_value("content-type"),
                                   req.get_header_value(kUploadKeyHeader), req.body};
                     res.status = store_upload(app_, put, options_.clock());
                 }));

    // Without the option these routes are not registered; with it, they answer 403 to a peer that
    // is not loopback.
    if (options_.test_hooks) {
        auto hook = timed([this](const httplib::Request& req, httplib::Response& res) {
            if (!is_loopback(req.remote_addr)) {
                res.status = 403;
                return;
            }
            const auto [status, body] =
                run_test_hook(app_, req.method, req.path, req.body, options_.clock());
            res.status = status;
            res.set_content(body.dump(), "application/json");
        });
        const std::string hook_pattern = std::string(kTestHookPrefix) + ".*";
        server_->Get(hook_pattern, hook);
        server_->Post(hook_pattern, hook);
    }
}

}  // namespace http
