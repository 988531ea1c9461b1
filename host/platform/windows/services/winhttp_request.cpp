/*
 * Runs one HTTPS request through WinHTTP with blocking calls: open(), send(), then status() and
 * content_length(), then read() until it gives an empty chunk. The request handle sits in an
 * atomic slot in State, so the deadline thread, a cancelling caller or the TLS check can close it
 * and end a blocked call. Before the blocking steps the time limits are set anew from what is left
 * until the deadline. With an extra CA, a status callback checks the server before the request is
 * written.
 */
#include "services/winhttp_request.h"

#include <algorithm>
#include <cctype>

#include "services/wide_text.h"

namespace varnik {
namespace {

constexpr std::size_t kReadSize = std::size_t{256} * 1024;

// Fractions of a millisecond are cut off, a passed deadline gives 0, and a far one is held at the
// largest int.
int remaining_ms(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
}

bool token_char(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool sendable_header(const HttpHeader& header) {
    // A name has to be a non-empty token: "X-Id" passes, "X Id" does not because of the space. A
    // line break in a value would begin another header line. The explicit length of 3 keeps the
    // NUL in the searched set.
    return !header.name.empty() && std::all_of(header.name.begin(), header.name.end(), [](char c) {
        return token_char(static_cast<unsigned char>(c));
    }) && header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

WinHttpHandle open_winhttp_session() {
    return WinHttpHandle(WinHttpOpen(L"VarnikCRM", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

std::optional<WinHttpRequest> WinHttpRequest::open(HINTERNET session, std::string_view method,
                                                   std::string_view url, const Options& options) {
    const std::wstring wide = to_wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    // The three -1 lengths ask for pointers into `wide`, which therefore has to stay unchanged
    // until the parts are copied. Schemes other than https are refused.
    if (session == nullptr || wide.empty() ||
        !WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) ||
        parts.nScheme != INTERNET_SCHEME_HTTPS) {
        return std::nullopt;
    }
    WinHttpRequest request;
    request.options_ = options;
    State& state = *request.state_;
    state.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    state.trust = options.trust;
    // Path and query come apart and are joined again: "/a" and "?b=1" give "/a?b=1".
    std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    request.connection_.reset(WinHttpConnect(session, state.host.c_str(), parts.nPort, 0));
    if (request.connection_.get() == nullptr) {
        return std::nullopt;
    }
    const std::wstring verb = to_wide(method);
    // WINHTTP_FLAG_ESCAPE_DISABLE: the server must see the very path that was sealed.
    const HINTERNET handle = WinHttpOpenRequest(
        request.connection_.get(), verb.c_str(), target.empty() ? L"/" : target.c_str(), nullptr,
        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
        WINHTTP_FLAG_SECURE | WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY);
    if (handle == nullptr) {
        return std::nullopt;
    }
    state.request.store(handle);
    // The handle is stored first, so even a deadline that has already passed finds something to
    // close. The action keeps the address of `state`, as does the callback context below, so that
    // object must stay in place when the request is moved out.
    state.deadline = DeadlineWatch::shared().watch(options.deadline, [&state] { state.close(); });
    if (!options.follow_redirects) {
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
    }
    // `options.trust` must not be null, and it has to outlive the request because the callback
    // reads it.
    if (options.trust->has_extra()) {
        options.trust->apply(handle);
        // The check runs in the callback: WinHTTP calls it on every
        // connection (redirects included) after the TLS handshake and before
        // it writes the request.
        auto context = reinterpret_cast<DWORD_PTR>(&state);
        // Without its context or callback the certificate check would never run, so the request is
        // given up. Destroying `request` then forgets the ticket and closes the handle.
        if (!WinHttpSetOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) ||
            WinHttpSetStatusCallback(handle, &WinHttpRequest::on_status,
                                     WINHTTP_CALLBACK_FLAG_SEND_REQUEST,
                                     0) == WINHTTP_INVALID_STATUS_CALLBACK) {
            return std::nullopt;
        }
    }
    return request;
}

WinHttpRequest::State::~State() {
    if (deadline) {
        // Forgetting comes first: it waits for a close already under way on the watch's thread, so
        // nothing touches this State after it is destroyed.
        DeadlineWatch::shared().forget(*deadline);
    }
    close();
}

void WinHttpRequest::State::close() {
    // The exchange hands the handle to a single caller, so closing from several threads closes it
    // once. Later calls find null and do nothing.
    if (HINTERNET handle = request.exchange(nullptr)) {
        WinHttpCloseHandle(handle);
    }
}

void CALLBACK WinHttpRequest::on_status(HINTERNET handle, DWORD_PTR context, DWORD status,
                                        void* /*info*/, DWORD /*info_size*/) {
    if (status != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || context == 0) {
        return;
    }
    auto& state = *reinterpret_cast<State*>(context);
    if (!state.trust->accepts(handle, state.host)) {
        // Closing the handle here is how WinHTTP lets a request be
        // abandoned before anything of it is written.
        state.refused = true;
        state.close();
    }
}

bool WinHttpRequest::bound_next_step() const {
    const int left = remaining_ms(options_.deadline);
    // Zero has to stop here, because WinHttpSetTimeouts takes 0 as no limit at all.
    if (left == 0) {
        return false;
    }
    // With 5000 ms left and a connect limit of 20000 the connection gets 5000; with 30000 left it
    // gets 20000.
    const int connect = std::min(left, static_cast<int>(options_.connect_limit.count()));
    // The wait for the answer's head has a limit of its own, which
    // WinHttpSetTimeouts does not set on every WinHTTP.
    auto head = static_cast<DWORD>(left);
    return WinHttpSetTimeouts(request(), left, connect, left, left) &&
           WinHttpSetOption(request(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &head, sizeof head);
}

bool WinHttpRequest::send(const std::vector<HttpHeader>& headers,
                          const std::optional<std::string>& body) {
    if (!std::all_of(headers.begin(), headers.end(), sendable_header)) {
        return false;
    }
    std::string lines;
    for (const auto& header : headers) {
        lines += header.name + ": " + header.value + "\r\n";
    }
    const std::wstring wide_headers = to_wide(lines);
    // An empty result from non-empty lines means ill-formed UTF-8; going on would send the request
    // without its headers.
    if (!lines.empty() && wide_headers.empty()) {
        return false;
    }
    if (!bound_next_step()) {
        return false;
    }
    const auto body_size = static_cast<DWORD>(body ? body->size() : 0);
    void* body_data = body ? const_cast<char*>(body->data()) : WINHTTP_NO_REQUEST_DATA;
    // The body goes out in one piece, so its size is both the data passed now and the total
    // announced. `refused` is tested even when the call reports success.
    if (!WinHttpSendRequest(
            request(), wide_headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : wide_headers.c_str(),
            static_cast<DWORD>(wide_headers.size()), body_data, body_size, body_size, 0) ||
        state_->refused) {
        return false;
    }
    // Sending used up time, so the limits are set again before waiting for the answer's head.
    return bound_next_step() && WinHttpReceiveResponse(request(), nullptr) != FALSE;
}

long WinHttpRequest::status() const {
    // Stays 0 when the status cannot be queried, for example after the handle was closed.
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(request(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    return static_cast<long>(status);
}

std::optional<std::uint64_t> WinHttpRequest::content_length() const {
    wchar_t text[32] = {};
    // WinHTTP counts this size in bytes and returns it without the terminator, hence the division
    // below: "1234" comes back as 8 bytes, 4 characters.
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                             text, &size, WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const std::wstring_view digits(text, size / sizeof(wchar_t));
    // Nineteen digits always fit in 64 bits, while twenty may not, so the loop below cannot
    // overflow.
    if (digits.empty() || digits.size() > 19) {
        return std::nullopt;
    }
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return value;
}

std::optional<std::string> WinHttpRequest::read() {
    // Limits apply to a single read, so without this a server that trickles data could stretch the
    // body past the deadline.
    if (!bound_next_step()) {
        return std::nullopt;
    }
    std::string chunk(kReadSize, '\0');
    DWORD got = 0;
    if (!WinHttpReadData(request(), chunk.data(), static_cast<DWORD>(chunk.size()), &got)) {
        return std::nullopt;
    }
    // A read may return less than the buffer holds. Zero bytes give an empty chunk, which tells
    // the caller that the body has ended; a failure gives no value.
    chunk.resize(got);
    return chunk;
}

}  // namespace varnik
