#pragma once

#include <cstdint>
#include <functional>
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
};

struct ApiCall {
    std::string method;
    std::string path;
    QueryEntries query;
    nlohmann::json body;  // null when none
    std::optional<std::string> token;
};

// One backend call: checked path and method, fixed headers, sealed body,
// opened answer. Returns the whole answer object, or "status:message".
wire::Result<nlohmann::json> backend_request(BackendClient& client, const BackendContext& context,
                                             const ApiCall& call);

}  // namespace varnik
