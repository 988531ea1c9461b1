/*
 * Splits a URL into a lower-case scheme and a host name with WinHTTP's parser; text that cannot be
 * converted or parsed gives nothing.
 */
#include <windows.h>

#include <winhttp.h>

#include "core/text.h"
#include "core/url_parts.h"
#include "services/wide_text.h"

namespace varnik {

std::optional<UrlParts> parse_url(std::string_view text) {
    const std::wstring wide = to_wide(text);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks for a pointer into `wide` instead of a copy, so the
    // parts are valid only while `wide` is.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    if (wide.empty() ||
        !WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
        return std::nullopt;
    }
    std::string scheme = from_wide({parts.lpszScheme, parts.dwSchemeLength});
    for (auto& c : scheme) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return UrlParts{std::move(scheme), from_wide({parts.lpszHostName, parts.dwHostNameLength})};
}

}  // namespace varnik
