/*
 * Turns the asynchronous start() into a blocking call by waiting on a promise. A handler must not
 * use it: it would block the thread that has to deliver the answer.
 */
#include "core/backend_client.h"

#include <future>

namespace varnik {

std::optional<HttpResponse> BackendClient::send(const HttpRequest& request) {
    std::promise<std::optional<HttpResponse>> answer;
    auto future = answer.get_future();
    start(request, deadline_from(Clock::now()), [&answer](std::optional<HttpResponse> response) {
        answer.set_value(std::move(response));
    });
    return future.get();
}

}  // namespace varnik
