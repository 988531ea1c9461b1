#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnik {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;
};

// The scheme and host of an absolute URL, read by the platform's own URL
// parser (the one its HTTP client uses); empty when it does not parse.
std::optional<UrlParts> parse_url(std::string_view url);

}  // namespace varnik
