/*
 * Runs one HTTPS exchange through libcurl. configure() puts the request, limits and callbacks on
 * the handle; during the transfer on_header tracks the latest response head and on_body gathers
 * the body up to the limit. outcome() then combines these with curl's result code to decide
 * whether there is an answer and whether its body is whole. The handle keeps raw pointers to this
 * object, its header list and its body, and to the trust and cancel flag from the settings, so all
 * of them must stay in place until the transfer has ended.
 */
#include "core/http_transfer.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <string_view>

#include "core/text.h"

namespace varnik {
namespace {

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
    // The length is given because a view made from the bare literal would end before the NUL and
    // let that byte through.
    return header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// curl calls this regularly during the transfer; any value but 0 makes it abort.
int abort_when_cancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

CURLcode use_shared_trust(CURL*, void* ssl_ctx, void* trust) {
    // The set1 form takes its own reference, so freeing this SSL_CTX leaves the shared store alive
    // for other transfers.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx),
                            static_cast<const CurlTrust*>(trust)->store);
    return CURLE_OK;
}

bool is_redirect(long status) { return status >= 300 && status <= 399; }

}  // namespace

HttpTransfer::~HttpTransfer() { curl_slist_free_all(headers_); }

bool HttpTransfer::configure(CURL* curl, const Settings& settings) {
    // One bad header refuses the whole request, before anything is set on the handle.
    if (!std::all_of(request_.headers.begin(), request_.headers.end(), sendable_header)) {
        return false;
    }
    for (const auto& header : request_.headers) {
        // "name;" is how curl sends a header with an empty value.
        const std::string line =
            header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    // A name without a value removes curl's own header: otherwise curl may send "Expect:
    // 100-continue" and hold a larger body back while it waits for the server.
    headers_ = curl_slist_append(headers_, "Expect:");
    answer_limit_ = settings.answer_limit;

    curl_easy_setopt(curl, CURLOPT_URL, request_.url.c_str());
    // The server must see the very path that was sealed, "." segments included.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // To curl 0 means no limit, so a time limit already used up becomes 1 ms instead.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(settings.limit_ms, 1L));
    // Keeps curl from using signals for timeouts, which would not work well with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // curl calls the progress function, and so notices a cancel, only with this option at 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abort_when_cancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, settings.cancelled);
    // curl loads no roots itself; the shared store replaces its own.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, use_shared_trust);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, settings.trust);
    if (request_.body) {
        // Without the size curl would measure the body as a C string and stop at the first NUL.
        // The data itself is not copied.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request_.body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request_.body->data());
    }
    // curl picks POST when a body is set and GET otherwise, so only other cases need naming, such
    // as PUT with a body or POST without one.
    if (request_.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request_.method != (request_.body ? "POST" : "GET")) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
    }
    return true;
}

std::size_t HttpTransfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::string_view line(data, size * count);
    // Each redirect or 1xx brings a head of its own, so a new status line resets what the last one
    // left. "HTTP/2 200" gives 200; a code that is not three digits gives 0, which outcome()
    // refuses.
    if (line.starts_with("HTTP/")) {
        const auto space = line.find(' ');
        const std::string_view code =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1, 3);
        transfer.status_ = code.size() == 3 && std::all_of(code.begin(), code.end(), ::isdigit)
                               ? std::stol(std::string(code))
                               : 0;
        transfer.head_complete_ = false;
        transfer.has_location_ = false;
    } else if (line == "\r\n" || line == "\n") {
        transfer.head_complete_ = true;
    } else if (ascii_upper(line.substr(0, 9)) == "LOCATION:") {
        transfer.has_location_ = true;
    }
    return size * count;
}

std::size_t HttpTransfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    // Compared with the room left, which cannot wrap because the body never grows past the limit.
    // With a limit of 100 and 90 bytes held, 10 more fit and 11 stop the transfer.
    if (size * count > transfer.answer_limit_ - transfer.body_.size()) {
        // Any count other than the one given makes curl stop the transfer.
        return 0;
    }
    transfer.body_.append(data, size * count);
    return size * count;
}

// A 200 cut off midway still gives its status, with an empty body marked incomplete. A 302 with a
// location whose next hop failed gives nothing, while a 302 without one is an answer.
std::optional<HttpResponse> HttpTransfer::outcome(CURL* curl, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A 1xx is never final; a redirect that failed was not the answer.
    if (!head_complete_ || status_ < 200 || status != status_ ||
        (code != CURLE_OK && is_redirect(status_) && has_location_)) {
        return std::nullopt;
    }
    HttpResponse response;
    response.status = status;
    response.body_complete = code == CURLE_OK;
    if (response.body_complete) {
        // Moves the body out, so a second call would not find it again.
        response.body = std::move(body_);
    }
    return response;
}

}  // namespace varnik
