// Serves every update fault on a loopback port of its own for the Windows
// tests under wine: prints one JSON line per fault (name, origin, the
// certificate to trust, the public key as hex, the expected text), then an
// empty line, and serves until it is stopped.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tls_test_server.h"
#include "update_faults.h"

int main() {
    using namespace varnik::test;
    // wine's WinHTTP matches the address only against names, not against an
    // IP address entry.
    constexpr const char* kNames = "IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost";
    const KeyPair key = make_update_key();
    std::string public_key;
    for (const auto byte : public_half(key.get())) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        public_key += hex;
    }
    std::vector<std::unique_ptr<TlsTestServer>> servers;
    for (auto& fault : update_faults(key.get())) {
        servers.push_back(std::make_unique<TlsTestServer>(kNames));
        std::cout << nlohmann::json{{"name", fault.name},
                                    {"origin", servers.back()->origin()},
                                    {"certificate", servers.back()->certificate_pem()},
                                    {"publicKey", public_key},
                                    {"expected", fault.text}}
                         .dump()
                  << "\n";
        servers.back()->respond([fault = std::move(fault)](const httplib::Request& request,
                                                           httplib::Response& response) {
            serve_update(fault, request, response);
        });
    }
    std::cout << std::endl;
    for (;;) {
        pause();
    }
}
