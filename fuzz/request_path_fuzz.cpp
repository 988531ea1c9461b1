// The request path and method: a path that passes can never leave the API
// base, and its request target carries no byte a URL path cannot hold.
#include "core/request_rules.h"
#include "fuzz_input.h"

namespace {

// Printable ASCII that a URL path or query may carry as it is.
bool url_safe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f &&
           std::string_view("\"#<>`{}\\").find(c) == std::string_view::npos;
}

// RFC 9110 tchar: printable, no separators.
bool token_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f &&
           std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    if (const auto path = varnik::checked_path(text)) {
        require(!path->empty() && path->front() == '/');
        require(path->find("..") == std::string::npos);
        require(path->find('\\') == std::string::npos);
        require(path->find("://") == std::string::npos);
        require(path->find('?') == std::string::npos);
        const std::string target = varnik::request_target(*path, {{"q", std::string(text)}});
        for (const char c : target) {
            require(url_safe(c));
        }
    }
    if (varnik::is_method_token(text)) {
        for (const char c : text) {
            require(token_char(c));
        }
    }
    return 0;
}
