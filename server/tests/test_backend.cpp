/*
 * Runs a demo backend inside the test process and hands out clients for it. The constructor builds
 * a config whose log and clock call back into the object, opens the backend and serves it on a
 * separate thread, which the destructor stops and joins. Clients get the same envelope key and the
 * same shifted clock as the server, so moving the clock keeps both sides in step. The TLS
 * certificate is made on first use and shared by the backends of the process.
 */
#include "test_backend.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "store/seed.h"

namespace testing_support {
namespace {

std::int64_t system_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void write_pem(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* f = std::fopen(path.c_str(), "w");
    // The null check comes first, so the writer never gets a null file. OpenSSL's PEM writers
    // return 1 on success.
    if (f == nullptr || write(f) != 1) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(f);
}

TestCertificate make_certificate() {
    // The process id keeps test programs that run side by side from overwriting each other's
    // certificate and key.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("varnik-server-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TestCertificate out{(dir / "cert.pem").string(), (dir / "key.pem").string()};

    EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day ahead, so a small clock difference doesn't make it not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, pkey);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes it self-signed. Signing comes last because
    // the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, pkey, EVP_sha256());
    write_pem(out.cert_path, [&](FILE* f) { return PEM_write_X509(f, cert); });
    write_pem(out.key_path, [&](FILE* f) {
        // No cipher is given, so the key is written unencrypted and loads without a passphrase.
        return PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    });
    X509_free(cert);
    EVP_PKEY_free(pkey);
    return out;
}

}  // namespace

const TestCertificate& test_certificate() {
    // A local static is initialised once even when threads race for it; if making it throws, the
    // next call tries again.
    static const TestCertificate cert = make_certificate();
    return cert;
}

TestBackend::TestBackend(bool test_hooks, http::GuardLimits guard) {
    for (std::size_t i = 0; i < key_.size(); ++i) {
        key_[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    BackendConfig config;
    config.cert_path = test_certificate().cert_path;
    config.key_path = test_certificate().key_path;
    config.envelope_key = key_;
    config.test_hooks = test_hooks;
    // The backend can log from its own thread while a test calls log_lines(), hence the mutex.
    config.log = [this](const std::string& line) {
        std::lock_guard lock(log_mutex_);
        log_.push_back(line);
    };
    config.clock = [this] { return now(); };
    config.guard = guard;
    auto opened = DemoBackend::open(std::move(config));
    // Throwing here is before the thread starts, so there is nothing to stop or join.
    if (!opened) {
        throw std::runtime_error(opened.error());
    }
    backend_ = std::move(opened).value();
    // The port is what follows the last colon, as the scheme has a colon too: an origin ending in
    // ":41234" gives 41234.
    port_ = std::stoi(backend_->origin().substr(backend_->origin().rfind(':') + 1));
    thread_ = std::thread([this] { backend_->serve(); });
}

TestBackend::~TestBackend() {
    // serve() has to return before the join can finish, and the thread must be joined before the
    // members it uses are destroyed.
    backend_->stop();
    thread_.join();
}

std::int64_t TestBackend::now() const { return system_now() + offset_.load(); }

ApiClient TestBackend::client(const std::string& device_id) {
    // The clock callback holds a pointer to this object, so a client must not outlive its
    // TestBackend.
    return ApiClient("127.0.0.1", port_, key_, device_id, [this] { return now(); });
}

std::string TestBackend::login(const std::string& username, const std::string& device_id) {
    auto c = client(device_id);
    const auto answer = c.post("/auth/login", {{"username", username},
                                               {"password", store::kDemoPassword},
                                               {"deviceId", device_id},
                                               {"deviceName", "测试电脑"}});
    return answer.ok() ? answer.body.value("token", "") : "";
}

std::vector<std::string> TestBackend::log_lines() {
    std::lock_guard lock(log_mutex_);
    return log_;
}

}  // namespace testing_support
