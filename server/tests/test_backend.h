#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api_client.h"
#include "demo_backend.h"

namespace testing_support {

// A self-signed certificate for 127.0.0.1, made once per test process.
struct TestCertificate {
    std::string cert_path;
    std::string key_path;
};
const TestCertificate& test_certificate();

// A demo backend on a free loopback port with a fresh in-memory store, the
// test hooks on, its log captured and its clock shiftable.
class TestBackend {
  public:
    explicit TestBackend(bool test_hooks = true, http::GuardLimits guard = {});
    ~TestBackend();

    ApiClient client(const std::string& device_id = "test-device-1");
    // Signs in and answers the token (empty on failure).
    std::string login(const std::string& username, const std::string& device_id = "test-device-1");
    std::int64_t now() const;
    void shift_clock(std::int64_t seconds) { offset_ += seconds; }
    std::vector<std::string> log_lines();
    AppContext& context() { return backend_->context(); }
    int port() const { return port_; }
    const wire::EnvelopeKey& key() const { return key_; }

  private:
    wire::EnvelopeKey key_{};
    std::atomic<std::int64_t> offset_{0};
    std::mutex log_mutex_;
    std::vector<std::string> log_;
    std::unique_ptr<DemoBackend> backend_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testing_support
