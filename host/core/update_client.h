#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnik {

struct UpdateClientOptions {
    std::chrono::milliseconds connect_limit{15000};
    std::chrono::milliseconds total_limit{180000};
    // PEM certificates trusted besides the platform's roots; may be empty.
    std::string extra_ca_pem;
};

// The answer's status line and headers, seen before any body byte.
struct UpdateAnswer {
    long status = 0;
    std::string url;
    std::optional<std::uint64_t> content_length;
};

// Receives a GET answer as it streams. Returning false from either callback
// stops the transfer at once.
struct UpdateStream {
    std::function<bool(const UpdateAnswer&)> on_answer;
    std::function<bool(std::string_view chunk)> on_chunk;
};

enum class UpdateTransfer {
    kComplete,
    kStoppedByReceiver,
    kFailed,  // connection, TLS, time limit or a cut-off body
};

// A fresh HTTPS handle per request, redirects never followed. Kept apart
// from the backend client: other limits, no shared connections.
UpdateTransfer update_get(const UpdateClientOptions& options, const std::string& url,
                          const std::vector<std::string>& headers, const UpdateStream& stream);

}  // namespace varnik
