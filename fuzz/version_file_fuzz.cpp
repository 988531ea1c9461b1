// The update server's version file: whatever the bytes, a file that reads
// gives a code of at least 1 and single-line, valid UTF-8 texts, and the
// version written back out reads as the same version.
#include <string>

#include "core/text.h"
#include "core/update_version_file.h"
#include "fuzz_input.h"

namespace {

bool single_trimmed_line(const std::string& text) {
    return text.find('\n') == std::string::npos && varnik::is_valid_utf8(text) &&
           varnik::trim_whitespace(text).size() == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto version = varnik::parse_version_file(as_text(data, size));
    if (!version) {
        return 0;
    }
    require(version->code >= 1);
    require(single_trimmed_line(version->name) && single_trimmed_line(version->signature));
    require(!version->name.empty() || version->signature.empty());

    std::string written = std::to_string(version->code) + "\n";
    if (!version->name.empty()) {
        written += version->name + "\n" + (version->force ? "force" : "0") + "\n" +
                   version->signature + "\n";
    }
    const auto again = varnik::parse_version_file(written);
    require(again && again->code == version->code && again->name == version->name &&
            again->force == version->force && again->signature == version->signature);
    return 0;
}
