#pragma once

#include <windows.h>

#include <wincrypt.h>
#include <winhttp.h>

#include <memory>
#include <string_view>
#include <vector>

namespace varnik {

// The certificates trusted besides the platform's roots (a development CA).
// WinHTTP cannot be given extra roots, so with any configured it is told to
// accept an unknown CA and the host checks the server's certificate itself,
// before the request is sent.
class WinHttpTrust {
  public:
    // False when the PEM text holds no readable certificate.
    bool load(std::string_view pem);
    ~WinHttpTrust();

    bool has_extra() const { return !extra_.empty(); }

    // Applies the trust to a request about to be sent.
    void apply(HINTERNET request) const;

    // The server certificate of a request about to be sent: chains to the
    // platform's roots for `host`, or is or was issued by one of the extra
    // certificates.
    bool accepts(HINTERNET request, const std::wstring& host) const;

  private:
    std::vector<PCCERT_CONTEXT> extra_;
};

}  // namespace varnik
