/*
 * Provides an HTTPS test server on top of httplib, the self-signed certificate it presents, and
 * helpers for sealed answers and the current time. The constructor returns once the server is
 * running; from then on respond swaps the answer and received copies the record, both under mutex_
 * because requests are handled on httplib's threads.
 */
#include "tls_test_server.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <stdexcept>

namespace varnik::test {

Certificate make_self_signed(const char* alt_names) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts an hour back, so a client whose clock is slightly behind still finds the certificate
    // valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("varnik test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, alt_names},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Has to come after the fields and extensions above, since the signature covers them.
    X509_sign(cert, key, EVP_sha256());

    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before BIO_free.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return {cert, key, pem};
}

TlsTestServer::TlsTestServer(const char* alt_names) {
    const Certificate certificate = make_self_signed(alt_names);
    certificate_pem_ = certificate.pem;
    server_ = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);
    X509_free(certificate.cert);
    EVP_PKEY_free(certificate.key);

    const httplib::Server::Handler handle = [this](const httplib::Request& request,
                                                   httplib::Response& response) {
        // The responder is copied under the lock and called outside it. It may therefore call
        // respond or received itself, and a slow one does not hold up the recording of other
        // requests.
        Responder responder;
        {
            std::lock_guard lock(mutex_);
            received_.push_back({request.method, request.target, request.headers, request.body,
                                 request.remote_port});
            responder = responder_;
        }
        if (responder) {
            responder(request, response);
        }
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Patch(".*", handle);
    server_->Delete(".*", handle);
    // Without it small answers wait on delayed acknowledgements (~40 ms each).
    server_->set_tcp_nodelay(true);
    // The default closes a connection after five requests.
    server_->set_keep_alive_max_count(1000000);
    // Binding is separate from listening, so the port is known before the thread starts, and a
    // failure can still be thrown from the constructor.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind the test server");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TlsTestServer::~TlsTestServer() {
    // Ends listen_after_bind, without which the join below would not return.
    server_->stop();
    thread_.join();
}

void TlsTestServer::respond(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<ReceivedRequest> TlsTestServer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string sealed_answer(const std::string& method, const std::string& api_path,
                          const std::string& plain, std::int64_t sealed_at) {
    wire::Nonce nonce{};
    // Each answer is sealed under a fresh nonce, even when its text repeats.
    wire::random_bytes(nonce.data(), nonce.size());
    const auto bytes = wire::seal_bytes(kTestKey, method, api_path, plain,
                                        wire::seal_time_from_unix(sealed_at), nonce);
    return nlohmann::json{{"v", 1}, {"d", wire::base64_encode(bytes)}}.dump();
}

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace varnik::test
