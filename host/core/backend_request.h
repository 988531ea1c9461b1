#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/backend_client.h"
#include "core/request_rules.h"
#include "envelope.h"
#include "result.h"

namespace varnik {

// Seconds since the Unix epoch by the system clock.
std::int64_t system_unix_seconds();

// What every backend call needs besides its own arguments.
struct BackendContext {
    std::string origin;  // "https://host[:port]", no path
    wire::EnvelopeKey key{};
    std::string device_id;
    // Seals and opens envelopes; tests fix it to stay clear of second boundaries.
    std::function<std::int64_t()> clock = system_unix_seconds;
    // Benchmark mode: told the size of each whole answer as it arrives,
    // before it is opened. Runs on the network thread.
    std::function<void(std::size_t bytes)> on_received = nullptr;
};

struct ApiCall {
    std::string method;
    std::string path;
    QueryEntries query;
    nlohmann::json body;  // null when none
    std::optional<std::string> token;
};

using Reply = wire::Result<nlohmann::json>;
// A backend answer kept as the checked JSON text it came in, so that it
// reaches the page without a tree being built and printed again.
using Answer = wire::Result<wire::JsonText>;
// Runs exactly once, on the client's network thread or on the caller's
// when the call is refused before any traffic.
using AnswerHandler = std::function<void(Answer)>;

// One backend call: checked path and method, fixed headers, sealed body,
// opened answer. Gives the whole answer object, or "status:message". The
// time limit counts from `made_at`, when the caller asked for the call.
void start_backend_request(BackendClient& client, const BackendContext& context,
                           const ApiCall& call, Clock::time_point made_at, AnswerHandler done);

// Starts an operation that ends in one reply, and waits for it.
template <typename Start>
Answer wait_for_answer(Start&& start) {
    std::promise<Answer> promise;
    auto future = promise.get_future();
    start([&promise](Answer answer) { promise.set_value(std::move(answer)); });
    return future.get();
}

// The same call, made now and waited for.
Answer backend_request(BackendClient& client, const BackendContext& context, const ApiCall& call);

}  // namespace varnik
