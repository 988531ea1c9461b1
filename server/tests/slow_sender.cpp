/*
 * Opens a TCP connection from a chosen source address, completes a TLS handshake on it and then
 * writes an unfinished HTTP request one byte per call. connect() has to succeed before
 * send_next_byte(), which uses the TLS session it sets up.
 */
#include "slow_sender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace testing_support {
namespace {

// Headers that go on for ever: the blank line that would end them never comes.
constexpr std::string_view kRequest =
    "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";

}  // namespace

SlowSender::SlowSender(const std::string& source_address, int port)
    : source_(source_address), port_(port) {}

// connect() can stop partway, so each handle is checked. SSL_set_fd leaves the socket in the
// caller's ownership, which is why it is closed here after the TLS objects are gone.
SlowSender::~SlowSender() {
    if (ssl_ != nullptr) {
        SSL_free(ssl_);
    }
    if (context_ != nullptr) {
        SSL_CTX_free(context_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SlowSender::connect() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) {
        return false;
    }
    sockaddr_in from{};
    // The source port stays 0, so the kernel picks a free one.
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source_.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port_));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        return false;
    }
    // Keeps a server that goes silent from blocking the handshake for more than 30 seconds per
    // read.
    timeval limit{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    context_ = SSL_CTX_new(TLS_client_method());
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, fd_);
    return SSL_connect(ssl_) == 1;
}

bool SlowSender::send_next_byte() {
    // Once the prefix is used up, the value of X-Pad just keeps growing.
    const char byte = sent_ < kRequest.size() ? kRequest[sent_] : 'x';
    ++sent_;
    // A closed connection shows in the write, or in the read that follows.
    if (SSL_write(ssl_, &byte, 1) != 1) {
        return false;
    }
    char ignored = 0;
    // Peeking leaves pending TLS bytes in place for OpenSSL, and not waiting keeps an idle
    // connection from blocking. A result of 0 means the peer closed; EAGAIN means it is open and
    // quiet.
    const int flags = MSG_PEEK | MSG_DONTWAIT;
    const auto peeked = ::recv(fd_, &ignored, 1, flags);
    return !(peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK));
}

}  // namespace testing_support
