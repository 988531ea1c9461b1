/*
 * Runs a TLS server for tests that reads one request per connection and writes raw bytes back, so
 * an answer can be malformed, cut short, stalled or reset. The constructor binds a port and starts
 * the accept thread, which gives each connection a thread of its own in serve. mutex_ guards
 * stopping_, open_fds_ and received_; the destructor sets the flag, shuts the sockets down and
 * then joins the threads. The script runs on the connection threads without the lock, so it must
 * cope with concurrent calls.
 */
#include "scripted_tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace varnik::test {
namespace {

// std::tolower is defined for unsigned char values and EOF only, hence the lambda's parameter
// type: a negative char would be undefined behaviour.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads one request; false when the peer left or sent something unusable.
bool read_request(SSL* ssl, RawRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t head_end = std::string::npos;
    // One SSL_read may return part of the head, or the head with some of the body, so bytes gather
    // until the blank line.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    request.head = data.substr(0, head_end + 4);
    const auto first_space = request.head.find(' ');
    const auto second_space = request.head.find(' ', first_space + 1);
    request.method = request.head.substr(0, first_space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
    // position 4.
    request.target = request.head.substr(first_space + 1, second_space - first_space - 1);
    std::size_t length = 0;
    const std::string head = lower(request.head);
    if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos) {
        // 17 is the length of "\r\ncontent-length:"; stoul skips the blank after it and stops at
        // the CR.
        length = std::stoul(head.substr(at + 17));
    }
    request.body = data.substr(head_end + 4);
    // Without a Content-Length the length is 0, and the body is just what arrived together with
    // the head.
    while (request.body.size() < length) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

ScriptedTlsServer::ScriptedTlsServer(Script script, const char* alt_names)
    : script_(std::move(script)) {
    // A client that gave up must not end the test run through SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const Certificate certificate = make_self_signed(alt_names);
    certificate_pem_ = certificate.pem;
    tls_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(tls_, certificate.cert);
    SSL_CTX_use_PrivateKey(tls_, certificate.key);
    // The context holds its own references to the certificate and the key by now.
    X509_free(certificate.cert);
    EVP_PKEY_free(certificate.key);

    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one, and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listen_fd_, 256) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot start the scripted server");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

ScriptedTlsServer::~ScriptedTlsServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that a connection is either in open_fds_ and shut down below, or
        // closed by accept_loop once it sees the flag.
        stopping_ = true;
        // Wakes accept() and every blocked read.
        ::shutdown(listen_fd_, SHUT_RDWR);
        for (const int fd : open_fds_) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    stopped_.notify_all();
    // The acceptor has to end first: until then it may add to connections_, which the loop below
    // walks without the lock. The lock is released by now because serve needs it to finish.
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
    ::close(listen_fd_);
    SSL_CTX_free(tls_);
}

std::vector<RawRequest> ScriptedTlsServer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

void ScriptedTlsServer::accept_loop() {
    for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken after accept4 returns, so that waiting for a client does not block received or
        // serve.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            if (fd >= 0) {
                ::close(fd);
            }
            return;
        }
        if (fd < 0) {
            continue;
        }
        open_fds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void ScriptedTlsServer::serve(int fd) {
    SSL* ssl = SSL_new(tls_);
    SSL_set_fd(ssl, fd);
    RawRequest request;
    // Stays kClose when the handshake fails or the request is unusable; then nothing is recorded
    // and the script is not called.
    Scripted::Then then = Scripted::Then::kClose;
    if (SSL_accept(ssl) == 1 && read_request(ssl, request)) {
        {
            std::lock_guard lock(mutex_);
            received_.push_back(request);
        }
        const Scripted answer = script_(request);
        then = answer.then;
        if (!answer.bytes.empty()) {
            SSL_write(ssl, answer.bytes.data(), static_cast<int>(answer.bytes.size()));
        }
        if (then == Scripted::Then::kStall) {
            std::unique_lock lock(mutex_);
            // The wait releases the lock, and the predicate covers a stop that came before the
            // wait began.
            stopped_.wait(lock, [this] { return stopping_; });
        }
    }
    if (then == Scripted::Then::kClose) {
        SSL_shutdown(ssl);
    } else if (then == Scripted::Then::kReset) {
        // A reset drops what the peer has not read yet: let it read first.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // With a linger time of 0, close sends a reset instead of an orderly end.
        const linger abort_on_close{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    }
    SSL_free(ssl);
    ERR_clear_error();
    std::lock_guard lock(mutex_);
    // The fd leaves the list and is closed under one lock. Otherwise the kernel could hand out the
    // number again and the destructor would shut down some other socket.
    open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
    ::close(fd);
}

// The headers go in verbatim, so each given line must bring its own CR LF. The length counts
// bytes, not characters.
std::string http_answer(int status, const std::string& body, const std::string& headers) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace varnik::test
