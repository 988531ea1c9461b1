#include "core/update_client.h"
#include "services/winhttp_request.h"

namespace varnik {
namespace {

// "name: value" lines as the update logic writes them.
std::vector<HttpHeader> parsed_headers(const std::vector<std::string>& lines) {
    std::vector<HttpHeader> headers;
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        const auto value_at = line.find_first_not_of(' ', colon + 1);
        headers.push_back({line.substr(0, colon),
                           value_at == std::string::npos ? std::string() : line.substr(value_at)});
    }
    return headers;
}

}  // namespace

UpdateTransfer update_get(const UpdateClientOptions& options, const std::string& url,
                          const std::vector<std::string>& headers, const UpdateStream& stream) {
    WinHttpTrust trust;
    if (!options.extra_ca_pem.empty() && !trust.load(options.extra_ca_pem)) {
        return UpdateTransfer::kFailed;
    }
    const WinHttpHandle session = open_winhttp_session();
    auto request = WinHttpRequest::open(
        session.get(), "GET", url,
        {Clock::now() + options.total_limit, options.connect_limit, false, &trust});
    if (!request || !request->send(parsed_headers(headers), std::nullopt)) {
        return UpdateTransfer::kFailed;
    }
    // Redirects are never followed, so the answer comes from the URL asked.
    const UpdateAnswer answer{request->status(), url, request->content_length()};
    if (!stream.on_answer(answer)) {
        return UpdateTransfer::kStoppedByReceiver;
    }
    std::uint64_t received = 0;
    for (;;) {
        const auto chunk = request->read();
        if (!chunk) {
            return UpdateTransfer::kFailed;
        }
        if (chunk->empty()) {
            // A connection closed before the announced length is a cut body,
            // not the end of one.
            return answer.content_length.value_or(received) == received ? UpdateTransfer::kComplete
                                                                        : UpdateTransfer::kFailed;
        }
        received += chunk->size();
        if (!stream.on_chunk(*chunk)) {
            return UpdateTransfer::kStoppedByReceiver;
        }
    }
}

}  // namespace varnik
