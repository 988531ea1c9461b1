#pragma once

#include <httplib.h>
#include <openssl/x509.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "envelope.h"

namespace varnik::test {

inline const wire::EnvelopeKey kTestKey = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                           12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                           23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

struct ReceivedRequest {
    std::string method;
    std::string target;
    httplib::Headers headers;
    std::string body;
    int remote_port = 0;

    bool has_header(const std::string& name) const { return headers.count(name) > 0; }
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// A self-signed certificate that may also sign; the caller frees both.
struct Certificate {
    X509* cert;
    EVP_PKEY* key;
    std::string pem;
};
inline constexpr const char* kLoopbackNames = "IP:127.0.0.1,DNS:localhost";
Certificate make_self_signed(const char* alt_names);

using Responder = std::function<void(const httplib::Request&, httplib::Response&)>;

// An HTTPS server on loopback with a certificate made for this run; every
// request is recorded and answered by the current responder.
class TlsTestServer {
  public:
    explicit TlsTestServer(const char* alt_names = kLoopbackNames);
    ~TlsTestServer();

    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    const std::string& certificate_pem() const { return certificate_pem_; }

    void respond(Responder responder);
    std::vector<ReceivedRequest> received();

  private:
    std::string certificate_pem_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    Responder responder_;
    std::vector<ReceivedRequest> received_;
};

// {"v":1,"d":...} sealed for the API path with the test key.
std::string sealed_answer(const std::string& method, const std::string& api_path,
                          const std::string& plain, std::int64_t sealed_at);
std::int64_t unix_now();

}  // namespace varnik::test
