#pragma once

#include <windows.h>

#include <winhttp.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backend_client.h"
#include "services/deadline_watch.h"
#include "services/winhttp_trust.h"

namespace varnik {

// Owns one WinHTTP handle.
class WinHttpHandle {
  public:
    WinHttpHandle() = default;
    explicit WinHttpHandle(HINTERNET handle) : handle_(handle) {}
    ~WinHttpHandle() { reset(); }
    WinHttpHandle(WinHttpHandle&& other) noexcept : handle_(other.release()) {}
    WinHttpHandle& operator=(WinHttpHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }

    HINTERNET get() const { return handle_; }
    HINTERNET release() {
        HINTERNET handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset(HINTERNET handle = nullptr) {
        if (handle_ != nullptr) {
            WinHttpCloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    HINTERNET handle_ = nullptr;
};

// A session for HTTPS requests; WinHTTP keeps idle connections of a session
// for reuse.
WinHttpHandle open_winhttp_session();

// One synchronous HTTPS request. Every blocking step is bounded by the time
// left until the deadline, and the handle is closed when the deadline comes,
// which ends whatever step the request still waits in.
class WinHttpRequest {
  public:
    struct Options {
        Clock::time_point deadline;
        std::chrono::milliseconds connect_limit;
        bool follow_redirects;
        const WinHttpTrust* trust;
    };

    // Empty when the URL is not an https URL WinHTTP can open.
    static std::optional<WinHttpRequest> open(HINTERNET session, std::string_view method,
                                              std::string_view url, const Options& options);

    // Sends the request and waits for the final answer's status and headers;
    // false when none arrived or the server's certificate was refused. The
    // certificate is checked once the connection is up and before the first
    // byte of the request (its headers carry the token) leaves.
    bool send(const std::vector<HttpHeader>& headers, const std::optional<std::string>& body);

    long status() const;
    std::optional<std::uint64_t> content_length() const;

    // The next part of the body: empty at its end, nothing when it failed.
    std::optional<std::string> read();

    // Ends any step the request waits in; safe from any thread, any number
    // of times.
    void close() { state_->close(); }

    // The server certificate was refused before the request was sent.
    bool refused() const { return state_->refused; }

  private:
    // Stays at one address for WinHTTP's callback while the request moves.
    struct State {
        std::atomic<HINTERNET> request{nullptr};
        std::wstring host;
        const WinHttpTrust* trust = nullptr;
        std::atomic<bool> refused{false};
        std::optional<DeadlineWatch::Ticket> deadline;

        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State();
        void close();
    };

    static void CALLBACK on_status(HINTERNET handle, DWORD_PTR context, DWORD status, void* info,
                                   DWORD info_size);

    WinHttpRequest() = default;
    bool bound_next_step() const;
    HINTERNET request() const { return state_->request.load(); }

    // Declared first so the request closes before its connection.
    WinHttpHandle connection_;
    std::unique_ptr<State> state_ = std::make_unique<State>();
    Options options_{};
};

// Whether a header can be sent as it is without smuggling another one.
bool sendable_header(const HttpHeader& header);

}  // namespace varnik
