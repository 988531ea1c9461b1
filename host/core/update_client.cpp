/*
 * Streams one HTTPS GET through libcurl to the receiver's callbacks and blocks until it ends. The
 * header callback reports the answer when its header block closes, then the body callback passes
 * the chunks on. Both share one Transfer, whose flags let update_get tell a stop asked for by the
 * receiver from a failure of the transfer.
 */
#include "core/update_client.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace varnik {
namespace {

// curl_global_init must run before the first handle is made, and once is enough for all threads.
std::once_flag curl_global_once;
constexpr long kReceiveBufferBytes = 256L * 1024;

// Lives on update_get's stack and reaches the callbacks as a raw pointer, so it must outlast
// curl_easy_perform.
struct Transfer {
    CURL* curl = nullptr;
    const UpdateStream* stream = nullptr;
    bool answered = false;
    bool stopped = false;
};

// Sets `answered` before calling the receiver, so the callers' checks let on_answer run once per
// transfer. False means the receiver declined.
bool report_answer(Transfer& transfer) {
    transfer.answered = true;
    UpdateAnswer answer;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &answer.status);
    char* url = nullptr;
    if (curl_easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
        answer.url = url;
    }
    // libcurl gives -1 for an unknown length, which leaves content_length empty; 0 is a real
    // length and is kept.
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length >= 0) {
        answer.content_length = static_cast<std::uint64_t>(length);
    }
    if (!transfer.stream->on_answer(answer)) {
        transfer.stopped = true;
        return false;
    }
    return true;
}

// The blank line ends a header block; informational blocks are skipped.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
        // After a 103 block followed by a 200 block, on_answer sees only the 200.
        if (status >= 200 && !transfer.answered && !report_answer(transfer)) {
            // Returning fewer bytes than were given makes libcurl abort the transfer.
            return 0;
        }
    }
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    // Keeps the order the receiver counts on: the answer comes before the first chunk.
    if (!transfer.answered && !report_answer(transfer)) {
        return 0;
    }
    // The view points into libcurl's buffer and holds only during this call; a receiver that needs
    // the bytes later must copy them.
    if (!transfer.stream->on_chunk(std::string_view(data, size * count))) {
        transfer.stopped = true;
        return 0;
    }
    return size * count;
}

CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* pem) {
    const auto& text = *static_cast<const std::string*>(pem);
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), &BIO_free);
    // Borrowed from the SSL context, so it is not freed here. Adding to this store keeps the roots
    // already in it.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert);
        // The store took its own reference, so this one must be released.
        X509_free(cert);
    }
    return CURLE_OK;
}

}  // namespace

UpdateTransfer update_get(const UpdateClientOptions& options, const std::string& url,
                          const std::vector<std::string>& headers, const UpdateStream& stream) {
    std::call_once(curl_global_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl) {
        return UpdateTransfer::kFailed;
    }
    curl_slist* list = nullptr;
    for (const auto& header : headers) {
        list = curl_slist_append(list, header.c_str());
    }
    // libcurl does not copy the list; it has to stay alive until the transfer is done.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(
        list, &curl_slist_free_all);
    Transfer transfer{curl.get(), &stream};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect therefore reaches on_answer as an ordinary answer with its 3xx status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connect_limit.count()));
    // Covers the whole transfer, connecting included: with the defaults, 180 seconds in all, of
    // which at most 15 to connect.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_limit.count()));
    // Keeps libcurl from using signals for time limits, which does not go well with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, header_list.get());
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Fewer, larger writes to the file and the digest than the 16 KiB default.
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    if (!options.extra_ca_pem.empty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, add_extra_ca);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &options.extra_ca_pem);
    }
    const CURLcode code = curl_easy_perform(handle);
    // Must come before the code check: a callback that returns 0 also makes libcurl report an
    // error.
    if (transfer.stopped) {
        return UpdateTransfer::kStoppedByReceiver;
    }
    if (code != CURLE_OK) {
        return UpdateTransfer::kFailed;
    }
    // Covers an answer that neither callback reported; the receiver still gets to see it and may
    // decline.
    if (!transfer.answered && !report_answer(transfer)) {
        return UpdateTransfer::kStoppedByReceiver;
    }
    // Says nothing about the HTTP status: a 404 read to its end is complete too, so the receiver
    // must judge the status in on_answer.
    return UpdateTransfer::kComplete;
}

}  // namespace varnik
