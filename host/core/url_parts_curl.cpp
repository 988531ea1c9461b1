/*
 * Implements parse_url with libcurl's URL API; the deleters hand each handle and string back to
 * curl on every return path.
 */
#include <curl/curl.h>

#include <memory>

#include "core/url_parts.h"

namespace varnik {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
    void operator()(char* part) const { curl_free(part); }
};

std::string url_part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    // A part that cannot be read becomes an empty string, so parse_url can succeed with an empty
    // host.
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    const std::unique_ptr<char, PartDeleter> part(raw);
    return part.get();
}

}  // namespace

std::optional<UrlParts> parse_url(std::string_view text) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // The copy supplies the terminating null a view lacks. With flags 0 curl does not guess a
    // missing scheme.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    return UrlParts{url_part(url.get(), CURLUPART_SCHEME), url_part(url.get(), CURLUPART_HOST)};
}

}  // namespace varnik
