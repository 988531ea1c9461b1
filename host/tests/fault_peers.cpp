// Serves every answer fault on a loopback port of its own for the Windows
// tests under wine: prints one JSON line per fault (name, origin, the
// certificate to trust, the expected text, the envelope key), then an empty
// line, and serves until it is stopped.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "answer_faults.h"
#include "tls_test_server.h"

int main() {
    using namespace varnik::test;
    // wine's WinHTTP matches the address only against names, not against an
    // IP address entry.
    constexpr const char* kNames = "IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost";
    std::vector<std::unique_ptr<ScriptedTlsServer>> servers;
    const std::vector<std::uint8_t> key(kTestKey.begin(), kTestKey.end());
    for (const auto& fault : answer_faults()) {
        servers.push_back(std::make_unique<ScriptedTlsServer>(fault.script, kNames));
        std::cout << nlohmann::json{{"name", fault.name},
                                    {"origin", servers.back()->origin()},
                                    {"certificate", servers.back()->certificate_pem()},
                                    {"expected", fault.expected},
                                    {"key", key}}
                         .dump()
                  << "\n";
    }
    std::cout << std::endl;
    for (;;) {
        pause();
    }
}
