/*
 * Helpers that handlers use to read requests and build replies. The readers never fail on a
 * missing or wrongly typed member but return an empty text, 0 or an empty optional, so each
 * handler decides what to refuse. Replies share one shape: an "ok" flag next to the members or a
 * message.
 */
#include "api.h"

#include <charconv>

namespace http {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string digits_of(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

// Counts UTF-8 characters, not bytes, so a cut never splits one: bytes of the form 10xxxxxx belong
// to the character before them. Two characters of "临沂ab" are six bytes.
std::string first_chars(const std::string& text, std::size_t max_chars) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < max_chars; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

// Returns 0 for a missing, malformed or overflowing id, so 0 cannot be told from a real id. The
// whole text must be digits: "12a" gives 0, though "-5" gives -5.
std::int64_t ApiRequest::id_param(std::size_t index) const {
    if (index >= params.size()) {
        return 0;
    }
    std::int64_t value = 0;
    const auto& p = params[index];
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
    return ec == std::errc() && end == p.data() + p.size() ? value : 0;
}

std::string ApiRequest::query_text(const std::string& name) const {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

std::string ApiRequest::text(const std::string& name) const {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ApiRequest::trimmed(const std::string& name) const { return trim(text(name)); }

std::optional<double> ApiRequest::number(const std::string& name) const {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

// Numbers count as well: 0 is false, anything else true. Text such as "true" gives an empty
// result.
std::optional<bool> ApiRequest::flag(const std::string& name) const {
    const auto it = body.find(name);
    if (it == body.end()) {
        return std::nullopt;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number()) {
        return it->get<double>() != 0;
    }
    return std::nullopt;
}

// Expects an object or null, which becomes an object here; "ok" overwrites any member of that
// name.
ApiReply ok(nlohmann::json members) {
    members["ok"] = true;
    return {200, std::move(members), {}};
}

ApiReply created(nlohmann::json members) {
    members["ok"] = true;
    return {201, std::move(members), {}};
}

ApiReply refuse(int status, const std::string& message) {
    return {status, {{"ok", false}, {"message", message}}, {}};
}

ApiReply bad_request(const std::string& message) { return refuse(400, message); }

ApiReply not_found(const std::string& message) { return refuse(404, message); }

}  // namespace http
