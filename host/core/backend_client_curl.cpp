/*
 * Runs HTTPS requests on a libcurl multi handle driven by one network thread. start() queues a
 * request under the mutex and wakes the thread; run() moves it into its own map of active
 * transfers, drives them all and hands each outcome to its handler. Stopping and cancelling are
 * flags that run() reads on each pass, so while the thread runs, other threads touch the multi
 * handle only to wake it.
 */
#include "core/backend_client.h"

#include <curl/curl.h>
#include <openssl/pem.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "core/http_transfer.h"

namespace varnik {
namespace {

std::once_flag curl_global_once;

// Idle connections kept for reuse; more are closed once their answer is in,
// so a burst of calls does not hold the server's threads afterwards.
constexpr long kIdleConnections = 16;
// Upper bound for one poll when no deadline is nearer.
constexpr auto kLongestWait = std::chrono::milliseconds(1000);

struct Queued {
    HttpRequest request;
    Clock::time_point deadline;
    ResponseHandler done;
};

// A started request, held in run()'s map under its easy handle and used by the network thread
// alone.
struct Active {
    std::unique_ptr<HttpTransfer> transfer;
    Clock::time_point deadline;
    ResponseHandler done;
};

long remaining_ms(Clock::time_point deadline, Clock::time_point now) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
}

}  // namespace

// One libcurl multi handle driven by one network thread.
struct BackendClient::Engine {
    Engine(const ClientOptions& client_options, std::unique_ptr<CurlTrust> loaded)
        : options(client_options), trust(std::move(loaded)), multi(curl_multi_init()) {
        if (multi != nullptr) {
            curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kIdleConnections);
        }
    }
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void run();

    ClientOptions options;
    std::unique_ptr<CurlTrust> trust;
    CURLM* multi = nullptr;
    // Guards `queued` and `stopping`.
    std::mutex mutex;
    std::deque<Queued> queued;
    bool stopping = false;
    // Atomic because it is set and read without the mutex; each transfer is also given its
    // address.
    std::atomic<bool> cancelled{false};
    std::thread network;
};

wire::Result<std::unique_ptr<BackendClient>> BackendClient::create(const ClientOptions& options) {
    using R = wire::Result<std::unique_ptr<BackendClient>>;
    std::call_once(curl_global_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto trust = std::make_unique<CurlTrust>();
    if (trust->store == nullptr || X509_STORE_set_default_paths(trust->store) != 1) {
        return R::failure("trust store unavailable");
    }
    if (!options.extra_ca_pem.empty()) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(options.extra_ca_pem.data(),
                            static_cast<int>(options.extra_ca_pem.size())),
            &BIO_free);
        int added = 0;
        // Reading stops at the end of the text or at the first block that does not parse;
        // certificates read before that stay added.
        while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            // A certificate already among the roots is not an error.
            X509_STORE_add_cert(trust->store, cert);
            X509_free(cert);
            ++added;
        }
        if (added == 0) {
            return R::failure("extra CA certificate unreadable");
        }
    }
    auto engine = std::make_unique<Engine>(options, std::move(trust));
    if (engine->multi == nullptr) {
        return R::failure("libcurl multi handle unavailable");
    }
    // Started last, once the engine is complete. The raw pointer stays valid when the unique_ptr
    // is moved, and the engine's destructor joins the thread.
    engine->network = std::thread([raw = engine.get()] { raw->run(); });
    return std::unique_ptr<BackendClient>(new BackendClient(options, std::move(engine)));
}

BackendClient::BackendClient(const ClientOptions& options, std::unique_ptr<Engine> engine)
    : options_(options), engine_(std::move(engine)) {}

BackendClient::~BackendClient() = default;

// Wakes the thread so that it does not sit out its poll, and joins it before freeing the multi
// handle, on which run() still finishes the active transfers. A handler must not destroy the
// client, as the network thread would then join itself.
BackendClient::Engine::~Engine() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    if (network.joinable()) {
        curl_multi_wakeup(multi);
        network.join();
    }
    if (multi != nullptr) {
        curl_multi_cleanup(multi);
    }
}

void BackendClient::cancel_all() {
    // This does not end the network thread, which runs on until the engine is destroyed.
    engine_->cancelled = true;
    curl_multi_wakeup(engine_->multi);
}

void BackendClient::start(HttpRequest request, Clock::time_point deadline, ResponseHandler done) {
    {
        std::lock_guard lock(engine_->mutex);
        if (!engine_->stopping && !engine_->cancelled) {
            engine_->queued.push_back({std::move(request), deadline, std::move(done)});
            // A moved-from std::function may hold anything, so it is emptied to mark the hand-over
            // for the test below.
            done = nullptr;
        }
    }
    // A refused request is answered on the caller's thread, after the lock is released, so the
    // handler may itself call start().
    if (done) {
        done(std::nullopt);
        return;
    }
    curl_multi_wakeup(engine_->multi);
}

void BackendClient::Engine::run() {
    std::map<CURL*, Active> active;
    // Reads the outcome while the handle still exists, then detaches and frees the handle before
    // the transfer that configured it. The handler runs last, with the map settled and the mutex
    // not held, so it may queue another request.
    const auto finish = [&](CURL* easy, CURLcode code) {
        auto found = active.find(easy);
        auto response = found->second.transfer->outcome(easy, code);
        ResponseHandler done = std::move(found->second.done);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        active.erase(found);
        done(std::move(response));
    };

    for (;;) {
        std::deque<Queued> starting;
        bool stop_now = false;
        {
            std::lock_guard lock(mutex);
            starting.swap(queued);
            stop_now = stopping || cancelled;
        }
        const auto now = Clock::now();
        for (auto& item : starting) {
            // The condition covers both tests: when stopping or past the deadline no handle is
            // made, and the null leads to the empty answer below.
            CURL* easy = stop_now || item.deadline <= now ? nullptr : curl_easy_init();
            auto transfer = std::make_unique<HttpTransfer>(std::move(item.request));
            if (easy == nullptr ||
                !transfer->configure(easy, {remaining_ms(item.deadline, now), options.answer_limit,
                                            trust.get(), &cancelled}) ||
                curl_multi_add_handle(multi, easy) != CURLM_OK) {
                if (easy != nullptr) {
                    curl_easy_cleanup(easy);
                }
                item.done(std::nullopt);
                continue;
            }
            active.emplace(easy, Active{std::move(transfer), item.deadline, std::move(item.done)});
        }
        if (stop_now) {
            while (!active.empty()) {
                finish(active.begin()->first, CURLE_ABORTED_BY_CALLBACK);
            }
            std::lock_guard lock(mutex);
            // A cancelled client stays in the loop, so a request queued just before the flag was
            // set still gets its answer. Only `stopping` ends the thread, and only with the queue
            // empty.
            if (stopping && queued.empty()) {
                return;
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // finish() removes the handle, which invalidates `message`; both values are copied
                // into the call before that.
                finish(message->easy_handle, message->data.result);
            }
        }
        // curl keeps its own limit too; this one also covers a request that
        // waits for a connection, and counts from when the call was made.
        const auto after = Clock::now();
        auto wait = kLongestWait;
        for (auto it = active.begin(); it != active.end();) {
            CURL* easy = it->first;
            const auto deadline = it->second.deadline;
            // Advanced first, because finish() erases this entry from the map.
            ++it;
            if (deadline <= after) {
                finish(easy, CURLE_OPERATION_TIMEDOUT);
            } else {
                // The cast drops fractions, so 1 ms is added: with 300.4 ms left the poll waits
                // 301 ms instead of waking just short of the deadline.
                wait = std::min(
                    wait, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - after) +
                              std::chrono::milliseconds(1));
            }
        }
        // Returns early on socket activity or when another thread calls curl_multi_wakeup, so new
        // requests do not wait for the timeout.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
}

}  // namespace varnik
