// Opening envelopes: any text as the envelope, and any bytes sealed inside a
// well-formed one, must end in an answer or a reason, never in a crash; what
// opens must be exactly what was sealed. The envelope's text read without a
// tree, and the fast JSON check, must decide exactly as the general parser
// up to the nesting limit: what is accepted nests within it, and what is
// refused is either deeper or not JSON at all.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "envelope.h"
#include "fuzz_input.h"

namespace {

constexpr wire::EnvelopeKey kKey = {7,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr std::int64_t kNow = 1767225600;
constexpr std::string_view kPath = "/api/v1/orders/1/accept";

// Deepest bracket level outside strings.
std::size_t nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest = as_text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {  // the envelope as the network hands it over
            const auto envelope = wire::parse_json(rest);
            const auto opened = wire::open_envelope(kKey, "POST", kPath, envelope, kNow);
            const auto from_text = wire::open_envelope_text(kKey, "POST", kPath, rest, kNow);
            require(opened.ok() == from_text.ok());
            if (opened) {
                require(from_text.value().json.tree() == opened.value());
            } else if (!envelope.is_discarded()) {
                require(from_text.error() == opened.error());
            }
            break;
        }
        case 3: {  // any text as an answer's content
            std::string text(rest);
            wire::JsonFacts facts;
            const bool valid = wire::check_json_text(text, "ok", facts);
            const bool within = nesting(rest) <= wire::kJsonMaxDepth;
            if (!valid) {
                require(!within || !nlohmann::json::accept(rest));
                break;
            }
            require(within);
            const auto tree = nlohmann::json::parse(rest, nullptr, false);
            require(!tree.is_discarded());
            require(nlohmann::json::parse(text, nullptr, false) == tree);
            require(facts.is_object == tree.is_object());
            const bool ok = tree.is_object() && tree.contains("ok") && tree["ok"] == true;
            require(facts.flag == ok);
            break;
        }
        case 1: {  // raw sealed bytes in a well-formed envelope
            const wire::Bytes raw(data + 1, data + size);
            const nlohmann::json envelope = {{"v", 1}, {"d", wire::base64_encode(raw)}};
            (void)wire::open_envelope(kKey, "POST", kPath, envelope, kNow);
            break;
        }
        default: {  // a real seal of any plain text opens to that text's JSON
            const wire::Nonce nonce{};
            const auto sealed =
                wire::seal_bytes(kKey, "POST", kPath, rest, wire::seal_time_from_unix(kNow), nonce);
            const nlohmann::json envelope = {{"v", 1}, {"d", wire::base64_encode(sealed)}};
            const auto opened = wire::open_envelope(kKey, "POST", kPath, envelope, kNow);
            const auto plain = nesting(rest) <= wire::kJsonMaxDepth
                                   ? nlohmann::json::parse(rest, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
            if (plain.is_discarded()) {
                require(!opened && opened.error() == wire::OpenError::kNotJson);
            } else {
                require(opened && opened.value() == plain);
            }
            break;
        }
    }
    return 0;
}
