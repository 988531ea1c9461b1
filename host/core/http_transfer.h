#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/backend_client.h"

namespace varnik {

// The platform's roots plus the extra certificates, loaded once and shared
// by every connection: loading the roots anew for each one would stall the
// network thread.
struct CurlTrust {
    X509_STORE* store = X509_STORE_new();
    CurlTrust() = default;
    ~CurlTrust() { X509_STORE_free(store); }
    CurlTrust(const CurlTrust&) = delete;
    CurlTrust& operator=(const CurlTrust&) = delete;
};

// One request on one libcurl easy handle: its options, the answer collected
// by the callbacks, and what the outcome means for the caller.
class HttpTransfer {
  public:
    struct Settings {
        long limit_ms;
        std::size_t answer_limit;
        const CurlTrust* trust;
        std::atomic<bool>* cancelled;
    };

    explicit HttpTransfer(HttpRequest request) : request_(std::move(request)) {}
    ~HttpTransfer();

    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sets every option on `curl`, which must stay with this transfer until
    // `outcome`. False when a header could smuggle another one.
    bool configure(CURL* curl, const Settings& settings);

    // Empty when no answer arrived. Once the status and headers of the final
    // answer are in, a body that could not be read whole (cut, stalled, too
    // large) still gives an answer, marked incomplete: the status decides.
    std::optional<HttpResponse> outcome(CURL* curl, CURLcode code);

  private:
    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);

    HttpRequest request_;
    curl_slist* headers_ = nullptr;
    std::size_t answer_limit_ = 0;
    // The answer whose headers arrived last: its status, whether its header
    // block ended, and whether it points elsewhere (a redirect to follow).
    long status_ = 0;
    bool head_complete_ = false;
    bool has_location_ = false;
    std::string body_;
};

}  // namespace varnik
