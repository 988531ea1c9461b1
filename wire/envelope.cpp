/*
 * Seals text into a small JSON envelope and opens it again. Sealing draws a nonce, builds a binary
 * block of header, ciphertext and tag, and stores it as base64 in member `d` beside version `v`.
 * Opening runs the other way: find `d`, decode it, check length, magic and age, decrypt, then
 * check that the result is JSON. Both directions derive the associated data from method, path and
 * seal time, so a mismatch in any of them fails authentication. The text and tree variants share
 * the same sealing and opening core.
 */
#include "envelope.h"

#include "crypto.h"

namespace wire {
namespace {

// Reverses the byte order seal_bytes writes: 00 00 01 2C gives 300.
std::uint32_t read_u32_be(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool gcm_decrypt(const EnvelopeKey& key, const std::uint8_t* nonce, const std::string& aad,
                 const std::uint8_t* cipher, std::size_t cipher_size, const std::uint8_t* tag,
                 std::string& plain) {
    // GCM text and ciphertext have equal length. After a false result `plain` may hold
    // unauthenticated bytes, so open_sealed drops it.
    plain.resize(cipher_size);
    return aes_gcm_open(key, nonce, aad, cipher, cipher_size, tag,
                        reinterpret_cast<std::uint8_t*>(plain.data()));
}

}  // namespace

// Sealer and opener must build this byte for byte alike: POST, /a and 300 give "DV1|POST|/a|300".
// Any change of format makes existing envelopes fail to open.
std::string associated_data(std::string_view method, std::string_view api_path,
                            std::uint32_t sealed_at) {
    std::string aad = "DV1|";
    aad += method;
    aad += '|';
    aad += api_path;
    aad += '|';
    aad += std::to_string(sealed_at);
    return aad;
}

// The header field is unsigned, so a time before 1970 becomes 0; a plain cast would turn -5 into
// 4294967291.
std::uint32_t seal_time_from_unix(std::int64_t unix_seconds) {
    return unix_seconds < 0 ? 0 : static_cast<std::uint32_t>(unix_seconds);
}

// Lays out magic and version in bytes 0 to 2, the time in bytes 3 to 6 with the high byte first,
// the nonce from byte 7, then ciphertext and tag. open_sealed reads the same offsets, so both
// change together. The caller must not reuse a nonce under the same key, as GCM loses its
// protection then.
Bytes seal_bytes(const EnvelopeKey& key, std::string_view method, std::string_view api_path,
                 std::string_view plain, std::uint32_t sealed_at, const Nonce& nonce) {
    Bytes out(kEnvelopeHeaderSize + plain.size() + kEnvelopeTagSize);
    out[0] = 'D';
    out[1] = 'V';
    out[2] = 0x01;
    out[3] = static_cast<std::uint8_t>(sealed_at >> 24);
    out[4] = static_cast<std::uint8_t>(sealed_at >> 16);
    out[5] = static_cast<std::uint8_t>(sealed_at >> 8);
    out[6] = static_cast<std::uint8_t>(sealed_at);
    std::copy(nonce.begin(), nonce.end(), out.begin() + 7);

    // AES-GCM with a valid key and nonce cannot fail short of memory exhaustion.
    aes_gcm_seal(key, nonce.data(), associated_data(method, api_path, sealed_at),
                 reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(),
                 out.data() + kEnvelopeHeaderSize);
    return out;
}

Result<std::string> seal_envelope_text(const EnvelopeKey& key, std::string_view method,
                                       std::string_view api_path, std::string_view plain,
                                       std::int64_t now_unix) {
    Nonce nonce{};
    // Going on after a failure could leave the zero nonce in place and repeat it across messages.
    if (!random_bytes(nonce.data(), nonce.size())) {
        return Result<std::string>::failure("random source failed");
    }
    const Bytes sealed =
        seal_bytes(key, method, api_path, plain, seal_time_from_unix(now_unix), nonce);
    // Members in the order a JSON library that sorts them would print.
    std::string text;
    // The 20 covers 14 characters of JSON around the base64 and up to 4 for a last partial group.
    // For 100 sealed bytes, 152 are reserved and 150 used.
    text.reserve(sealed.size() / 3 * 4 + 20);
    text += "{\"d\":\"";
    // Base64 has no character that JSON must escape, so the text can go straight between the
    // quotes.
    base64_encode_append(text, sealed.data(), sealed.size());
    text += "\",\"v\":1}";
    return text;
}

Result<nlohmann::json> seal_envelope(const EnvelopeKey& key, std::string_view method,
                                     std::string_view api_path, std::string_view plain,
                                     std::int64_t now_unix) {
    Nonce nonce{};
    if (!random_bytes(nonce.data(), nonce.size())) {
        return Result<nlohmann::json>::failure("random source failed");
    }
    const Bytes sealed =
        seal_bytes(key, method, api_path, plain, seal_time_from_unix(now_unix), nonce);
    // A list of pairs that each start with a string becomes a JSON object, not an array.
    return nlohmann::json{{"v", 1}, {"d", base64_encode(sealed)}};
}

namespace {

// Rules 2 to 6 on the text of `d`.
Result<OpenedText, OpenError> open_sealed(const EnvelopeKey& key, std::string_view method,
                                          std::string_view api_path, std::string_view d,
                                          std::int64_t now_unix) {
    using R = Result<OpenedText, OpenError>;
    const auto bytes = base64_decode_strict(d);
    if (!bytes) {
        return R::failure(OpenError::kEncoding);
    }
    // Keeps the header and tag reads below inside the buffer, and the subtraction for cipher_size
    // from wrapping.
    if (bytes->size() < kEnvelopeHeaderSize + kEnvelopeTagSize) {
        return R::failure(OpenError::kTooShort);
    }
    const Bytes& b = *bytes;
    if (b[0] != 'D' || b[1] != 'V' || b[2] != 0x01) {
        return R::failure(OpenError::kMagic);
    }

    // Not yet authenticated at this point, but it enters the associated data, so an altered time
    // that passes the window check still fails decryption.
    const std::uint32_t sealed_at = read_u32_be(b.data() + 3);
    // Signed 64-bit arithmetic lets an envelope from a clock running ahead give a small negative
    // drift: now 1000 and sealed 1010 give -10. A drift of exactly the window is accepted either
    // way.
    const std::int64_t drift = now_unix - static_cast<std::int64_t>(sealed_at);
    if (drift > kEnvelopeWindowSeconds || drift < -kEnvelopeWindowSeconds) {
        return R::failure(OpenError::kStale);
    }

    const std::size_t cipher_size = b.size() - kEnvelopeHeaderSize - kEnvelopeTagSize;
    OpenedText opened;
    std::string& plain = opened.json.text;
    // Room past the end lets the JSON check read the text in place.
    plain.reserve(cipher_size + kJsonReadAhead);
    if (!gcm_decrypt(key, b.data() + 7, associated_data(method, api_path, sealed_at),
                     b.data() + kEnvelopeHeaderSize, cipher_size,
                     b.data() + b.size() - kEnvelopeTagSize, plain)) {
        return R::failure(OpenError::kAuthentication);
    }
    // Runs after authentication, so the JSON check sees no text that failed the tag.
    if (!check_json_text(plain, "ok", opened.facts)) {
        return R::failure(OpenError::kNotJson);
    }
    return opened;
}

// Rule 1, and the text of `d`: a missing or non-text `d` counts as empty.
Result<std::string, OpenError> envelope_d(const nlohmann::json& envelope) {
    using R = Result<std::string, OpenError>;
    if (!envelope.is_object()) {
        return R::failure(OpenError::kVersion);
    }
    const auto v = envelope.find("v");
    // Only integers count: 1.0 and "1" are both refused as a wrong version.
    const bool integer = v != envelope.end() && (v->is_number_integer() || v->is_number_unsigned());
    if (!integer || v->get<std::int64_t>() != 1) {
        return R::failure(OpenError::kVersion);
    }
    const auto d = envelope.find("d");
    // An empty `d` decodes to no bytes, so open_sealed reports it as too short.
    return d != envelope.end() && d->is_string() ? d->get<std::string>() : std::string();
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Finds `d` without building a JSON tree when the envelope has just `v` and `d`, in either order.
// No result means "not this simple form", not "invalid", and the caller falls back to the full
// parser. The view points into `text`, which must outlive it.
std::optional<std::string_view> usual_envelope_d(std::string_view text) {
    std::size_t i = 0;
    const auto skip_space = [&] {
        while (i < text.size() && is_space(text[i])) {
            ++i;
        }
    };
    // A mismatch consumes white space but not the token, so the caller can try another one at the
    // same place.
    const auto take = [&](std::string_view token) {
        skip_space();
        if (text.substr(i, token.size()) != token) {
            return false;
        }
        i += token.size();
        return true;
    };
    if (!take("{")) {
        return std::nullopt;
    }
    std::optional<std::string_view> d;
    bool v = false;
    // The two flags refuse a repeated member: in {"v":1,"v":1} the second `v` matches neither
    // branch.
    for (int member = 0; member < 2; ++member) {
        if (member == 1 && !take(",")) {
            return std::nullopt;
        }
        if (!v && take("\"v\"")) {
            // A version of 10 or 1.0 also matches here, but leaves characters behind that fail the
            // next expected comma or brace.
            if (!take(":") || !take("1")) {
                return std::nullopt;
            }
            v = true;
        } else if (!d && take("\"d\"")) {
            if (!take(":") || !take("\"")) {
                return std::nullopt;
            }
            // Escapes are not interpreted. A backslash left in `d` is outside the base64 alphabet,
            // so decoding fails and open_envelope_text turns to the full parser.
            const std::size_t end = text.find('"', i);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            d = text.substr(i, end - i);
            i = end + 1;
        } else {
            return std::nullopt;
        }
    }
    if (!take("}")) {
        return std::nullopt;
    }
    skip_space();
    return i == text.size() ? d : std::nullopt;
}

Result<OpenedText, OpenError> open_envelope_text(const EnvelopeKey& key, std::string_view method,
                                                 std::string_view api_path,
                                                 std::string_view envelope, std::int64_t now_unix) {
    if (const auto d = usual_envelope_d(envelope)) {
        // Every byte of a string that decodes is in the base64 alphabet, so
        // the envelope was valid JSON; anything else is decided below.
        auto opened = open_sealed(key, method, api_path, *d, now_unix);
        // Only an encoding error gets a second try, since the full parser may resolve escapes such
        // as \/ into valid base64. Any other outcome is final.
        if (opened || opened.error() != OpenError::kEncoding) {
            return opened;
        }
    }
    // Text that is not JSON at all is reported as a version error, like an envelope without a
    // usable `v`.
    const auto tree = parse_json(envelope);
    const auto d = tree.is_discarded()
                       ? Result<std::string, OpenError>::failure(OpenError::kVersion)
                       : envelope_d(tree);
    if (!d) {
        return Result<OpenedText, OpenError>::failure(d.error());
    }
    return open_sealed(key, method, api_path, d.value(), now_unix);
}

// Takes an envelope that is already parsed, so it starts at envelope_d, and returns the opened
// content as a tree instead of text with facts.
Result<nlohmann::json, OpenError> open_envelope(const EnvelopeKey& key, std::string_view method,
                                                std::string_view api_path,
                                                const nlohmann::json& envelope,
                                                std::int64_t now_unix) {
    using R = Result<nlohmann::json, OpenError>;
    const auto d = envelope_d(envelope);
    if (!d) {
        return R::failure(d.error());
    }
    auto opened = open_sealed(key, method, api_path, d.value(), now_unix);
    if (!opened) {
        return R::failure(opened.error());
    }
    return opened.value().json.tree();
}

}  // namespace wire
