#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace testing_support {

// A TLS client that connects from a chosen loopback address and then sends
// its request a byte at a time, as a client that trickles does.
class SlowSender {
  public:
    SlowSender(const std::string& source_address, int port);
    ~SlowSender();
    SlowSender(const SlowSender&) = delete;
    SlowSender& operator=(const SlowSender&) = delete;

    // The handshake; false when the server refused or cut the connection.
    bool connect();
    // The next byte of a request whose end never comes; false once the
    // server has closed the connection.
    bool send_next_byte();

  private:
    std::string source_;
    int port_;
    int fd_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    std::size_t sent_ = 0;
};

}  // namespace testing_support
