#include "core/update_url.h"

#include <curl/curl.h>

#include <memory>

#include "core/text.h"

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
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return {};
    }
    const std::unique_ptr<char, PartDeleter> part(raw);
    return part.get();
}

}  // namespace

std::string version_file_url(std::string_view origin, std::int64_t unix_millis) {
    const std::int64_t stamp = unix_millis < 0 ? 0 : unix_millis;
    return std::string(origin) + "/qxupdate/desktop-version.txt?t=" + std::to_string(stamp);
}

std::string installer_url(std::string_view origin, std::uint32_t remote_code) {
    return std::string(origin) + "/qxupdate/varnik-desktop.exe?v=" + std::to_string(remote_code);
}

std::string origin_host(std::string_view origin) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(origin).c_str(), 0) != CURLUE_OK) {
        return {};
    }
    return url_part(url.get(), CURLUPART_HOST);
}

bool is_update_url(std::string_view text, std::string_view update_host) {
    if (update_host.empty()) {
        return false;
    }
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        return false;
    }
    return url_part(url.get(), CURLUPART_SCHEME) == "https" &&
           ascii_upper(url_part(url.get(), CURLUPART_HOST)) == ascii_upper(update_host);
}

}  // namespace varnik
