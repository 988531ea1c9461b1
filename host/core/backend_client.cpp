#include "core/backend_client.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>

namespace varnik {

struct BackendClient::Pem {
    std::vector<X509*> certificates;
    ~Pem() {
        for (X509* cert : certificates) {
            X509_free(cert);
        }
    }
};

namespace {

std::once_flag curl_global_once;

using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

bool token_char(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A header the client would send verbatim must not smuggle another header.
bool sendable_header(const HttpHeader& header) {
    if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), [](char c) {
            return token_char(static_cast<unsigned char>(c));
        })) {
        return false;
    }
    return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

int abort_when_cancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* pem) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
    for (X509* cert : static_cast<BackendClient::Pem*>(pem)->certificates) {
        // A certificate already in the store is not an error.
        X509_STORE_add_cert(store, cert);
    }
    return CURLE_OK;
}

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
    if (!std::all_of(request.headers.begin(), request.headers.end(), sendable_header)) {
        return std::nullopt;
    }
    CURL* curl = static_cast<CURL*>(acquire_handle());
    if (curl == nullptr) {
        return std::nullopt;
    }
    // Reset keeps the handle's open connections and TLS sessions.
    curl_easy_reset(curl);

    CurlList headers(nullptr, &curl_slist_free_all);
    for (const auto& header : request.headers) {
        // "name;" is how curl sends a header with an empty value.
        const std::string line =
            header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    headers.reset(curl_slist_append(headers.release(), "Expect:"));

    HttpResponse response;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // The server must see the very path that was sealed, "." segments included.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.total_limit.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abort_when_cancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    if (!extra_ca_->certificates.empty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, add_extra_ca);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, extra_ca_.get());
    }
    if (request.body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
    }
    if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request.method != (request.body ? "POST" : "GET")) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // Options point into this call's data; clear them before the handle idles.
    curl_easy_reset(curl);
    release_handle(curl);
    if (code != CURLE_OK || response.status == 0) {
        return std::nullopt;
    }
    return response;
}

}  // namespace varnik
