/*
 * Sends backend requests over WinHTTP, with a detached thread for each accepted request. start()
 * counts the thread, transfer() opens, registers, sends and reads, and the handler receives the
 * outcome on that thread. cancel_all() closes the registered requests, which makes their blocking
 * calls return. The destructor cancels and then waits until the count is zero, because the threads
 * use the engine by raw pointer.
 */
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "core/backend_client.h"
#include "services/winhttp_request.h"

namespace varnik {
namespace {

// An upper bound for connecting, 20 seconds; the time left to the deadline lowers it when shorter.
constexpr std::chrono::milliseconds kNoConnectLimitOfItsOwn{20000};

}  // namespace

// Each request runs synchronously on a thread of its own; the session shares
// its idle connections between them. Closing a request's handle ends it.
struct BackendClient::Engine {
    WinHttpHandle session;
    WinHttpTrust trust;
    std::size_t answer_limit = kAnswerLimit;
    // Guards `open`, `running` and `cancelled`.
    std::mutex mutex;
    std::condition_variable idle;
    // Points at requests on the stacks of running transfers. A request missing here after it was
    // registered has been cancelled.
    std::set<WinHttpRequest*> open;
    // Threads whose handler has not yet returned, counted before the thread starts.
    int running = 0;
    // Never reset: after cancel_all() the client refuses new requests for good.
    bool cancelled = false;

    std::optional<HttpResponse> transfer(const HttpRequest& request, Clock::time_point deadline);
    static HttpResponse read_answer(WinHttpRequest& request, std::size_t limit);
};

wire::Result<std::unique_ptr<BackendClient>> BackendClient::create(const ClientOptions& options) {
    using R = wire::Result<std::unique_ptr<BackendClient>>;
    auto engine = std::make_unique<Engine>();
    engine->session = open_winhttp_session();
    if (engine->session.get() == nullptr) {
        return R::failure("WinHTTP session unavailable");
    }
    if (!options.extra_ca_pem.empty() && !engine->trust.load(options.extra_ca_pem)) {
        return R::failure("extra CA certificate unreadable");
    }
    engine->answer_limit = options.answer_limit;
    return std::unique_ptr<BackendClient>(new BackendClient(options, std::move(engine)));
}

BackendClient::BackendClient(const ClientOptions& options, std::unique_ptr<Engine> engine)
    : options_(options), engine_(std::move(engine)) {}

BackendClient::~BackendClient() {
    cancel_all();
    std::unique_lock lock(engine_->mutex);
    engine_->idle.wait(lock, [this] { return engine_->running == 0; });
}

void BackendClient::cancel_all() {
    std::lock_guard lock(engine_->mutex);
    engine_->cancelled = true;
    for (WinHttpRequest* request : engine_->open) {
        request->close();
    }
    engine_->open.clear();
}

void BackendClient::start(HttpRequest request, Clock::time_point deadline, ResponseHandler done) {
    bool refused = false;
    {
        // Checking the flag and counting the thread under one lock means the destructor either
        // refuses this request or waits for it.
        std::lock_guard lock(engine_->mutex);
        refused = engine_->cancelled;
        if (!refused) {
            ++engine_->running;
        }
    }
    if (refused) {
        // A refused request is answered on the caller's own thread, with the lock already
        // released.
        done(std::nullopt);
        return;
    }
    std::thread([engine = engine_.get(), request = std::move(request), deadline,
                 done = std::move(done)] {
        // The handler runs before the count drops, so it must not destroy the client: the
        // destructor would wait for the thread it runs on.
        done(engine->transfer(request, deadline));
        std::lock_guard lock(engine->mutex);
        --engine->running;
        // Notifying under the lock keeps the engine alive, since the waiting destructor cannot go
        // on until the lock is released.
        engine->idle.notify_all();
    }).detach();
}

HttpResponse BackendClient::Engine::read_answer(WinHttpRequest& request, std::size_t limit) {
    HttpResponse response;
    response.status = request.status();
    for (;;) {
        auto chunk = request.read();
        // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a chunk of 3 is more than the 2 left: the body is dropped and marked
        // incomplete, while the status stays.
        if (!chunk || chunk->size() > limit - response.body.size()) {
            response.body_complete = false;
            response.body.clear();
            return response;
        }
        if (chunk->empty()) {
            // A connection closed before the announced length is a cut body,
            // not the end of one.
            const auto announced = request.content_length();
            if (announced && *announced != response.body.size()) {
                response.body_complete = false;
                response.body.clear();
            }
            return response;
        }
        response.body += *chunk;
    }
}

std::optional<HttpResponse> BackendClient::Engine::transfer(const HttpRequest& request,
                                                            Clock::time_point deadline) {
    auto opened = WinHttpRequest::open(session.get(), request.method, request.url,
                                       {deadline, kNoConnectLimitOfItsOwn, true, &trust});
    if (!opened || Clock::now() >= deadline) {
        return std::nullopt;
    }
    {
        // cancel_all() sets the flag under this lock, so a request is either seen by it in `open`
        // or stopped here.
        std::lock_guard lock(mutex);
        if (cancelled) {
            return std::nullopt;
        }
        open.insert(&*opened);
    }
    std::optional<HttpResponse> response;
    if (opened->send(request.headers, request.body)) {
        response = read_answer(*opened, answer_limit);
    }
    std::lock_guard lock(mutex);
    // Nothing to erase means cancel_all() took the request out, so even a complete answer is
    // dropped. Unregistering comes before `opened` is destroyed, so no dangling pointer stays in
    // the set.
    if (open.erase(&*opened) == 0) {
        return std::nullopt;
    }
    return response;
}

}  // namespace varnik
