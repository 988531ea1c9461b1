#pragma once

#include <string>

namespace varnik::linux_host {

// The text the page receives for a reply's JSON text. The engine carries a
// string between its processes at about 45 ms per MiB, so a large reply
// crosses deflated (raw, no header) and in base64 after a "~", which no JSON
// text starts with; the page inflates it. Smaller replies, and any reply the
// compressor cannot take, cross as they are.
std::string packed_for_page(const std::string& json_text);

}  // namespace varnik::linux_host
