/*
 * Turns a sealed request into a JSON object and a plain answer into sealed text, handing the
 * method, the full path and the time to the envelope code both ways.
 */
#include "envelope_gate.h"

#include "json_bounded.h"

namespace http {

// Unparsable text, a failed opening and a plain text that is no object all give the same message,
// so the reply does not tell which check failed.
wire::Result<nlohmann::json> open_request(const wire::EnvelopeKey& key, const std::string& method,
                                          const std::string& api_path, const std::string& body,
                                          std::int64_t now) {
    const auto envelope = wire::parse_json(body);
    if (envelope.is_discarded() || !envelope.is_object()) {
        return wire::Result<nlohmann::json>::failure(kUnreadableRequest);
    }
    auto opened = wire::open_envelope(key, method, api_path, envelope, now);
    if (!opened || !opened.value().is_object()) {
        return wire::Result<nlohmann::json>::failure(kUnreadableRequest);
    }
    return std::move(opened).value();
}

// A non-empty answer.text wins over answer.body and is passed on without being parsed, so it must
// already be valid JSON.
wire::Result<std::string> seal_answer(const wire::EnvelopeKey& key, const std::string& method,
                                      const std::string& api_path, const ApiReply& answer,
                                      std::int64_t now) {
    // Built as text: a large answer's base64 is not walked once more by a printer.
    return wire::seal_envelope_text(key, method, api_path,
                                    answer.text.empty() ? answer.body.dump() : answer.text, now);
}

}  // namespace http
