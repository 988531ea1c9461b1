/*
 * Builds the version file and installer addresses from an origin, and decides whether an address
 * belongs to the update host.
 */
#include "core/update_url.h"

#include "core/text.h"
#include "core/url_parts.h"

namespace varnik {

std::string version_file_url(std::string_view origin, std::int64_t unix_millis) {
    // A clock set before 1970 gives a negative time, which is sent as 0.
    const std::int64_t stamp = unix_millis < 0 ? 0 : unix_millis;
    return std::string(origin) + "/qxupdate/desktop-version.txt?t=" + std::to_string(stamp);
}

std::string installer_url(std::string_view origin, std::uint32_t remote_code) {
    return std::string(origin) + "/qxupdate/varnik-desktop.exe?v=" + std::to_string(remote_code);
}

std::string origin_host(std::string_view origin) {
    const auto parts = parse_url(origin);
    return parts ? parts->host : std::string();
}

bool is_update_url(std::string_view text, std::string_view update_host) {
    // A parsed URL may have an empty host, which would otherwise equal an empty update host.
    if (update_host.empty()) {
        return false;
    }
    const auto parts = parse_url(text);
    return parts && parts->scheme == "https" &&
           ascii_upper(parts->host) == ascii_upper(update_host);
}

}  // namespace varnik
