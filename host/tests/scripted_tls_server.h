#pragma once

#include <openssl/ssl.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tls_test_server.h"

namespace varnik::test {

struct RawRequest {
    std::string method;
    std::string target;
    std::string head;  // request line and headers, as sent
    std::string body;
};

// What the server writes back, byte for byte, and how it ends.
struct Scripted {
    enum class Then {
        kClose,  // orderly TLS close
        kStall,  // keeps the connection open, silent, until the server ends
        kReset,  // drops the connection without a TLS close
    };
    std::string bytes;
    Then then = Then::kClose;
};

using Script = std::function<Scripted(const RawRequest&)>;

// A TLS server on loopback that answers each connection's first request
// with whatever its script says, however broken; for the client's faults.
class ScriptedTlsServer {
  public:
    explicit ScriptedTlsServer(Script script, const char* alt_names = kLoopbackNames);
    ~ScriptedTlsServer();

    ScriptedTlsServer(const ScriptedTlsServer&) = delete;
    ScriptedTlsServer& operator=(const ScriptedTlsServer&) = delete;

    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    const std::string& certificate_pem() const { return certificate_pem_; }
    std::vector<RawRequest> received();

  private:
    void accept_loop();
    void serve(int fd);

    Script script_;
    std::string certificate_pem_;
    SSL_CTX* tls_ = nullptr;
    int listen_fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<int> open_fds_;
    std::vector<RawRequest> received_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// "HTTP/1.1 <status>", the given header lines, then the body with its length.
std::string http_answer(int status, const std::string& body, const std::string& headers = "");

}  // namespace varnik::test
