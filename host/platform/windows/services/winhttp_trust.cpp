/*
 * Keeps a list of additional certificates parsed from PEM text and decides with it whether a
 * request's server certificate is acceptable. load() fills the list; while it is empty, apply()
 * changes nothing and accepts() relies on WinHTTP's own check. Once it holds a certificate,
 * apply() has to run before the connection is made, so that an unknown CA does not fail it, and
 * accepts() then makes the decision WinHTTP was told to leave out.
 */
#include "services/winhttp_trust.h"

#include <string>

#include "base64.h"

namespace varnik {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// Base64 in PEM is broken into lines, and the strict decoder is given one unbroken run of
// characters.
std::string without_space(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

bool platform_trusts(PCCERT_CONTEXT leaf, const std::wstring& host) {
    CERT_CHAIN_PARA chain_para{};
    chain_para.cbSize = sizeof chain_para;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // The leaf's own store is passed as an additional source, so that intermediates the server
    // sent can complete the chain.
    if (!CertGetCertificateChain(nullptr, leaf, nullptr, leaf->hCertStore, &chain_para, 0, nullptr,
                                 &chain)) {
        return false;
    }
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    // The return value only says that the check could be carried out; the verdict is in
    // status.dwError, so both are needed.
    const bool trusted =
        CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
        status.dwError == 0;
    CertFreeCertificateChain(chain);
    return trusted;
}

bool same_certificate(PCCERT_CONTEXT a, PCCERT_CONTEXT b) {
    return a->cbCertEncoded == b->cbCertEncoded &&
           std::equal(a->pbCertEncoded, a->pbCertEncoded + a->cbCertEncoded, b->pbCertEncoded);
}

// A matching issuer name is not enough, since anyone can write a name: the signature must also
// verify with the issuer's key, and the current time must lie within the leaf's validity period (0
// means neither too early nor too late).
bool issued_by(PCCERT_CONTEXT leaf, PCCERT_CONTEXT issuer) {
    return CertCompareCertificateName(X509_ASN_ENCODING, &leaf->pCertInfo->Issuer,
                                      &issuer->pCertInfo->Subject) &&
           CryptVerifyCertificateSignatureEx(
               0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
               const_cast<CERT_CONTEXT*>(leaf), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
               const_cast<CERT_CONTEXT*>(issuer), 0, nullptr) &&
           CertVerifyTimeValidity(nullptr, leaf->pCertInfo) == 0;
}

}  // namespace

WinHttpTrust::~WinHttpTrust() {
    for (const auto* cert : extra_) {
        CertFreeCertificateContext(cert);
    }
}

bool WinHttpTrust::load(std::string_view pem) {
    std::size_t at = 0;
    while ((at = pem.find(kBegin, at)) != std::string_view::npos) {
        const std::size_t body = at + kBegin.size();
        const std::size_t end = pem.find(kEnd, body);
        if (end == std::string_view::npos) {
            break;
        }
        // A block that does not decode or parse is skipped, and the scan goes on after its end
        // marker.
        const auto der = wire::base64_decode_strict(without_space(pem.substr(body, end - body)));
        if (der) {
            if (const auto* cert = CertCreateCertificateContext(X509_ASN_ENCODING, der->data(),
                                                                static_cast<DWORD>(der->size()))) {
                extra_.push_back(cert);
            }
        }
        at = end + kEnd.size();
    }
    return !extra_.empty();
}

void WinHttpTrust::apply(HINTERNET request) const {
    if (extra_.empty()) {
        return;
    }
    DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
}

bool WinHttpTrust::accepts(HINTERNET request, const std::wstring& host) const {
    if (extra_.empty()) {
        // WinHTTP itself checked the chain against the platform's roots.
        return true;
    }
    PCCERT_CONTEXT leaf = nullptr;
    DWORD size = sizeof leaf;
    // A successful query hands over a context that the caller must free, which happens below after
    // the last comparison.
    if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &leaf, &size) ||
        leaf == nullptr) {
        return false;
    }
    bool trusted = platform_trusts(leaf, host);
    for (const auto* extra : extra_) {
        trusted = trusted || same_certificate(leaf, extra) || issued_by(leaf, extra);
    }
    CertFreeCertificateContext(leaf);
    return trusted;
}

}  // namespace varnik
