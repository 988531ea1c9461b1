/*
 * Carries one call to the backend: method and path are checked, the URL, headers and sealed body
 * are built, and the request goes to the client with a callback that opens the answer. Sealing the
 * body and opening the answer are given the same method and api_path, so both travel into the
 * callback. A refusal before any traffic calls done on the caller's thread; later outcomes reach
 * it through the client's callback. The waiting form wraps the same path in a promise.
 */
#include "core/backend_request.h"

#include <chrono>

#include "core/text.h"

namespace varnik {

std::int64_t system_unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

std::string compact(const nlohmann::json& value) {
    // Invalid UTF-8 in a string is replaced by U+FFFD; the library's default handler would throw
    // here instead.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An answer that cannot be read, parsed or opened counts as an empty object.
wire::OpenedText open_answer(const wire::EnvelopeKey& key, const std::string& method,
                             const std::string& api_path, const HttpResponse& response,
                             std::int64_t now) {
    if (response.body_complete) {
        auto opened = wire::open_envelope_text(key, method, api_path, response.body, now);
        if (opened) {
            return std::move(opened).value();
        }
    }
    // The cause is not reported: without the flag, succeeded() refuses this whatever the status,
    // and failure_text gets an empty object to read.
    return {{"{}"}, {.is_object = true, .flag = false}};
}

bool succeeded(long status, const wire::JsonFacts& facts) {
    return (status == 200 || status == 201) && facts.is_object && facts.flag;
}

}  // namespace

void start_backend_request(BackendClient& client, const BackendContext& context,
                           const ApiCall& call, Clock::time_point made_at, AnswerHandler done) {
    const std::string method = ascii_upper(call.method);
    const auto path = checked_path(call.path);
    if (!path || !is_method_token(method)) {
        done(Answer::failure(std::string(kInvalidAddressError)));
        return;
    }
    // The query goes into the URL only; sealing and opening are given the base and path without
    // it.
    std::string api_path = std::string(kApiBase) + *path;

    HttpRequest request;
    request.method = method;
    request.url = context.origin + std::string(kApiBase) + request_target(*path, call.query);
    request.headers = {{"accept", "application/json"},
                       {"x-device-id", context.device_id},
                       {"x-client", "desktop"}};
    // An empty token counts as none: no authorization header is sent, and failure_text is told so.
    const bool has_token = call.token && !call.token->empty();
    if (has_token) {
        request.headers.push_back({"authorization", "Bearer " + *call.token});
    }

    if (method != "GET") {
        // A GET drops call.body, while other methods always send a sealed body, "{}" when the page
        // gave none.
        const std::string plain = call.body.is_null() ? "{}" : compact(call.body);
        auto envelope =
            wire::seal_envelope_text(context.key, method, api_path, plain, context.clock());
        if (!envelope) {
            done(Answer::failure(std::string(kSealError)));
            return;
        }
        request.body = std::move(envelope).value();
        request.headers.push_back({"content-type", "application/json"});
    }

    // The callback may run after this function has returned, so it owns copies of what it needs
    // and refers to neither context nor call.
    client.start(
        std::move(request), client.deadline_from(made_at),
        [key = context.key, clock = context.clock, on_received = context.on_received, method,
         api_path = std::move(api_path), has_token,
         done = std::move(done)](std::optional<HttpResponse> response) {
            if (!response) {
                done(Answer::failure(std::string(kNetworkError)));
                return;
            }
            if (on_received) {
                on_received(response->body.size());
            }
            auto opened = open_answer(key, method, api_path, *response, clock());
            if (succeeded(response->status, opened.facts)) {
                done(std::move(opened.json));
                return;
            }
            // Failed answers are small: only they are read into a tree.
            done(Answer::failure(failure_text(response->status, opened.json.tree(), has_token)));
        });
}

Answer backend_request(BackendClient& client, const BackendContext& context, const ApiCall& call) {
    const auto made_at = Clock::now();
    // Not for the client's network thread: the callback that ends this wait runs there, so the
    // wait would never end.
    return wait_for_answer([&](AnswerHandler done) {
        start_backend_request(client, context, call, made_at, std::move(done));
    });
}

}  // namespace varnik
