// The development CA is checked by the host itself, once the connection is
// up and before the request (whose headers carry the token) is written.
#include <gtest/gtest.h>

#include "peer_settings.h"
#include "services/winhttp_request.h"

namespace varnik {
namespace {

const std::vector<HttpHeader> kSecretHeaders{{"Authorization", "Bearer secret-token"}};

WinHttpTrust trusting(const char* pem_file) {
    WinHttpTrust trust;
    EXPECT_TRUE(trust.load(test::peer_file(pem_file)));
    return trust;
}

// wine's WinHTTP writes a request even when the callback before the write
// closed its handle; Windows abandons it. The peer's count shows which.
bool under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(WinHttpTrust, AServerOutsideTheExtraCaIsRefusedBeforeTheRequestIsWritten) {
    const std::string url = test::peer_setting("VARNIK_TEST_PEER_ORIGIN") + "/auth/me";
    // A session each: the second must not meet a connection of the first.
    const WinHttpHandle first = open_winhttp_session();
    const WinHttpHandle second = open_winhttp_session();
    const auto deadline = Clock::now() + std::chrono::seconds(10);

    const WinHttpTrust other = trusting("VARNIK_TEST_OTHER_CA_FILE");
    auto refused = WinHttpRequest::open(first.get(), "POST", url,
                                        {deadline, std::chrono::seconds(5), true, &other});
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->send(kSecretHeaders, std::string("{}")));
    EXPECT_TRUE(refused->refused()) << "refused in the callback before the write";

    const WinHttpTrust peer = trusting("VARNIK_TEST_PEER_CERT_FILE");
    auto answered = WinHttpRequest::open(second.get(), "POST", url,
                                         {deadline, std::chrono::seconds(5), true, &peer});
    ASSERT_TRUE(answered.has_value());
    ASSERT_TRUE(answered->send(kSecretHeaders, std::string("{}")));
    EXPECT_FALSE(answered->refused());
    EXPECT_EQ(answered->status(), 200);
    const auto body = answered->read();
    ASSERT_TRUE(body.has_value());
    if (!under_wine()) {
        EXPECT_EQ(*body, "1") << "the refused request reached the server";
    }
}

TEST(WinHttpTrust, TheBackendClientAnswersNothingForAServerOutsideTheExtraCa) {
    auto client = BackendClient::create(
                      {std::chrono::seconds(10), test::peer_file("VARNIK_TEST_OTHER_CA_FILE")})
                      .value();
    EXPECT_FALSE(client
                     ->send({"POST", test::peer_setting("VARNIK_TEST_PEER_ORIGIN") + "/auth/me",
                             kSecretHeaders, std::string("{}")})
                     .has_value());
}

}  // namespace
}  // namespace varnik
