/*
 * Reads the command line into Settings and loads the envelope key from its file. Both report
 * problems as a failed Result with a message for the user instead of throwing, and both stop at
 * the first problem. Listening is confined to loopback addresses, which is checked while the
 * option is parsed.
 */
#include "settings.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

using SettingsResult = wire::Result<Settings>;

bool is_loopback_host(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// Fills host and port only once the whole text has passed, so a refused value leaves out
// untouched.
bool parse_listen(const std::string& text, Settings& out) {
    // The last colon, because an IPv6 host has colons of its own: "[::1]:8443" splits into "[::1]"
    // and "8443", and the brackets are then dropped.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    int port = -1;
    const std::string port_text = text.substr(colon + 1);
    const auto [end, ec] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // The end check refuses trailing characters such as "80x"; port 0 is allowed.
    if (ec != std::errc() || end != port_text.data() + port_text.size() || port < 0 ||
        port > 65535 || !is_loopback_host(host)) {
        return false;
    }
    // A fixed address in place of the name, so binding does not depend on how localhost resolves.
    out.host = host == "localhost" ? "127.0.0.1" : host;
    out.port = port;
    return true;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

wire::Result<Settings> parse_settings(const std::vector<std::string>& args) {
    Settings settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // The one option without a value; it must be handled before the check that another
        // argument follows.
        if (name == "--test-hooks") {
            settings.test_hooks = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return SettingsResult::failure("missing value for " + name);
        }
        // Steps over the value, which is taken as it stands even if it looks like an option. When
        // an option is repeated, the last one wins.
        const std::string& value = args[++i];
        if (name == "--listen") {
            if (!parse_listen(value, settings)) {
                return SettingsResult::failure("--listen needs a loopback HOST:PORT");
            }
        } else if (name == "--cert") {
            settings.cert_path = value;
        } else if (name == "--key") {
            settings.key_path = value;
        } else if (name == "--envelope-key") {
            settings.envelope_key_path = value;
        } else if (name == "--db") {
            settings.db_path = value;
        } else {
            return SettingsResult::failure("unknown option " + name);
        }
    }
    if (settings.cert_path.empty() || settings.key_path.empty() ||
        settings.envelope_key_path.empty() || settings.db_path.empty()) {
        return SettingsResult::failure("--cert, --key and --envelope-key are required");
    }
    return settings;
}

wire::Result<wire::EnvelopeKey> read_envelope_key(const std::string& path) {
    using KeyResult = wire::Result<wire::EnvelopeKey>;
    std::ifstream in(path);
    if (!in) {
        return KeyResult::failure("cannot read the envelope key file");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Trims surrounding blanks, such as the line break an editor adds at the end. A blank file
    // gives an empty text, which fails the length check below.
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    wire::EnvelopeKey key{};
    // Two digits for each byte; checking the length first keeps the indexes in the loop within the
    // text.
    if (text.size() != key.size() * 2) {
        return KeyResult::failure("the envelope key file must hold 64 hex digits");
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hex_value(text[2 * i]);
        const int low = hex_value(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return KeyResult::failure("the envelope key file must hold 64 hex digits");
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}
