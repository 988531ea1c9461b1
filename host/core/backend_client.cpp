#include "core/backend_client.h"

#include <curl/curl.h>
#include <openssl/pem.h>

#include "core/http_transfer.h"

namespace varnik {

namespace {

std::once_flag curl_global_once;

}  // namespace

wire::Result<std::unique_ptr<BackendClient>> BackendClient::create(const ClientOptions& options) {
    using R = wire::Result<std::unique_ptr<BackendClient>>;
    std::call_once(curl_global_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto pem = std::make_unique<Pem>();
    if (!options.extra_ca_pem.empty()) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(
            BIO_new_mem_buf(options.extra_ca_pem.data(),
                            static_cast<int>(options.extra_ca_pem.size())),
            &BIO_free);
        while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            pem->certificates.push_back(cert);
        }
        if (pem->certificates.empty()) {
            return R::failure("extra CA certificate unreadable");
        }
    }
    return std::unique_ptr<BackendClient>(new BackendClient(options, std::move(pem)));
}

BackendClient::BackendClient(const ClientOptions& options, std::unique_ptr<Pem> extra_ca)
    : options_(options), extra_ca_(std::move(extra_ca)) {}

BackendClient::~BackendClient() {
    for (void* handle : idle_handles_) {
        curl_easy_cleanup(static_cast<CURL*>(handle));
    }
}

void BackendClient::cancel_all() { cancelled_ = true; }

void* BackendClient::acquire_handle() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_handles_.empty()) {
            void* handle = idle_handles_.back();
            idle_handles_.pop_back();
            return handle;
        }
    }
    return curl_easy_init();
}

void BackendClient::release_handle(void* handle) {
    std::lock_guard lock(mutex_);
    idle_handles_.push_back(handle);
}

std::optional<HttpResponse> BackendClient::send(const HttpRequest& request) {
    if (cancelled_) {
        return std::nullopt;
    }
    CURL* curl = static_cast<CURL*>(acquire_handle());
    if (curl == nullptr) {
        return std::nullopt;
    }
    // Reset keeps the handle's open connections and TLS sessions.
    curl_easy_reset(curl);
    HttpTransfer transfer(request);
    std::optional<HttpResponse> response;
    if (transfer.configure(curl, {static_cast<long>(options_.total_limit.count()),
                                  options_.answer_limit, extra_ca_.get(), &cancelled_})) {
        response = transfer.outcome(curl, curl_easy_perform(curl));
    }
    // Options point into this call's data; clear them before the handle idles.
    curl_easy_reset(curl);
    release_handle(curl);
    return response;
}

}  // namespace varnik
