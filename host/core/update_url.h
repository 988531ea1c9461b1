#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnik {

// `origin` is "https://" + the update host, with a port only in test builds.
std::string version_file_url(std::string_view origin, std::int64_t unix_millis);
std::string installer_url(std::string_view origin, std::uint32_t remote_code);

// The host part of an origin such as "https://updates.example:8443".
std::string origin_host(std::string_view origin);

// True when `url` parses, is https and names `update_host` (ASCII letters
// compared without case). The port is not compared.
bool is_update_url(std::string_view url, std::string_view update_host);

}  // namespace varnik
