// The backend client and the upload against servers that misbehave on
// purpose: each fault must end in exactly one of the documented texts.
#include <gtest/gtest.h>

#include "answer_faults.h"
#include "answer_tree.h"
#include "core/backend_request.h"
#include "core/upload_image.h"
#include "scripted_tls_server.h"
#include "tls_test_server.h"

namespace varnik {
namespace {

using test::http_answer;
using test::RawRequest;
using test::Scripted;
using Then = Scripted::Then;

constexpr auto kLimit = test::kFaultTimeLimit;
constexpr std::size_t kAnswerLimit = test::kFaultAnswerLimit;
using test::close_after;
using test::FaultCase;
using test::kNetworkFailure;

// Builds a client that trusts the given certificates, with the short time limit and small answer
// limit of the fault tests so that stalls and oversized answers end quickly.
std::unique_ptr<BackendClient> client_trusting(const std::string& pem) {
    return BackendClient::create({kLimit, pem, kAnswerLimit}).value();
}

// Makes one signed-in call and turns the answer into a JSON tree, so that tests can compare plain
// values and error texts. The token is "t" unless a test passes another.
wire::Result<nlohmann::json> call(BackendClient& client, const std::string& origin,
                                  std::optional<std::string> token = "t") {
    const BackendContext context{origin, test::kTestKey, "device-0123456789abcdef"};
    return test::tree_of(
        backend_request(client, context, {"POST", "/auth/me", {}, nullptr, std::move(token)}));
}

TEST(NetworkFaultsTest, BackendCallGivesTheDocumentedTextForEachFault) {
    for (const auto& c : test::answer_faults()) {
        // Each fault gets a new server and a client that trusts its certificate, so one broken
        // connection cannot affect the next case.
        test::ScriptedTlsServer server(c.script);
        auto client = client_trusting(server.certificate_pem());
        const auto started = std::chrono::steady_clock::now();
        const auto result = call(*client, server.origin());
        // An empty expected text marks a script whose answer must still be accepted.
        if (c.expected.empty()) {
            EXPECT_TRUE(result.ok()) << c.name << ": " << result.error();
        } else {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error(), c.expected) << c.name;
        }
        // The right text is not enough: the call must also end within three time limits, so a
        // stalled server cannot hold it open.
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLimit * 3) << c.name;
    }
}

TEST(NetworkFaultsTest, BrokenTransportsAreNetworkFailures) {
    test::TlsTestServer good;
    // This certificate names another host than the address the client connects to.
    test::TlsTestServer wrong_name("DNS:elsewhere.test");
    good.respond([](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    wrong_name.respond([](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    // Trusting both certificates leaves the host name as the sole reason for the wrong_name call
    // to fail.
    const auto trusting_both =
        client_trusting(good.certificate_pem() + wrong_name.certificate_pem());
    const auto trusting_none = BackendClient::create({kLimit, "", kAnswerLimit}).value();

    // Port 1 on loopback is expected to have no listener, so the connection is refused before TLS
    // begins.
    EXPECT_EQ(call(*trusting_both, "https://127.0.0.1:1").error(), kNetworkFailure)
        << "connection refused";
    EXPECT_EQ(call(*trusting_none, good.origin()).error(), kNetworkFailure) << "unknown CA";
    EXPECT_EQ(call(*trusting_both, wrong_name.origin()).error(), kNetworkFailure)
        << "wrong host name";
    // Both failures must come during the handshake, before a request with its token has been sent.
    EXPECT_TRUE(good.received().empty());
    EXPECT_TRUE(wrong_name.received().empty());
}

// Another host may answer, but never learns the session token.
TEST(NetworkFaultsTest, RedirectToAnotherHostKeepsTheTokenHome) {
    test::TlsTestServer elsewhere;
    elsewhere.respond([](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>moved</html>", "text/html");
    });
    const std::string target =
        "https://localhost:" + elsewhere.origin().substr(std::string("https://127.0.0.1:").size());
    test::ScriptedTlsServer server([target](const RawRequest&) {
        // Status 307 asks the client to repeat the request with the same method at the new place.
        return close_after(http_answer(307, "", "Location: " + target + "/api/v1/auth/me\r\n"));
    });
    auto client = client_trusting(server.certificate_pem() + elsewhere.certificate_pem());

    const auto result = call(*client, server.origin());
    // The redirect was followed: the 200 comes from the other server, whose HTML page is not a
    // usable answer.
    EXPECT_EQ(result.error(), "200:请求失败（200）");
    const auto reached = elsewhere.received();
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_FALSE(reached[0].has_header("authorization"));
    // The ordinary client header did arrive, so the missing authorization header was held back on
    // its own and not lost with the rest.
    EXPECT_EQ(reached[0].header("x-client"), "desktop");
}

// Uploads take two steps: a signing call to signer_ returns the upload address, then the image
// goes to that address. Just the second server misbehaves here, so a failure can be put down to
// the upload itself.
class UploadFaultsTest : public ::testing::Test {
  protected:
    // The signing call is answered soundly and points the upload at `put`.
    wire::Result<nlohmann::json> upload_to(test::ScriptedTlsServer& put) {
        // The address is captured by value because the handler runs later, when the signing
        // request arrives.
        signer_.respond([url = put.origin() + "/bucket/k1"](const httplib::Request& request,
                                                            httplib::Response& response) {
            const std::string plain =
                nlohmann::json{{"ok", true}, {"uploadUrl", url}, {"key", "k1"}}.dump();
            // The answer is sealed for the method and path of this request and for the current
            // time, as the client expects of a backend answer.
            response.set_content(test::sealed_answer("POST", request.path, plain, test::unix_now()),
                                 "application/json");
        });
        // One client talks to both servers, so it has to trust both certificates.
        auto client = client_trusting(signer_.certificate_pem() + put.certificate_pem());
        const BackendContext context{signer_.origin(), test::kTestKey, "device-0123456789abcdef"};
        return test::tree_of(upload_image(
            *client, context, {"t", "deal_receipt", "a.jpg", "image/jpeg", "AP9QTkc="}));
    }

    // Shared by all rounds of a test; upload_to gives it a handler for the current upload server
    // before each call.
    test::TlsTestServer signer_;
};

TEST_F(UploadFaultsTest, UploadAnswersDecideByStatusAlone) {
    const nlohmann::json uploaded = {{"key", "k1"}, {"fileName", "a.jpg"}};
    // The flag beside each case tells whether the upload must succeed. Once a success status has
    // arrived, a missing, cut, stalled or oversized body changes nothing. Without a final status
    // the error text carries no number.
    const std::pair<FaultCase, bool> cases[] = {
        {{"200 without a body", [](auto&) { return close_after(http_answer(200, "")); }, ""}, true},
        {{"200 cut after one byte",
          [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\n<"); }, ""},
         true},
        {{"200 body stalled",
          [](auto&) {
              // One byte of the promised 50 arrives and then nothing more. The status is already
              // known, so running into the time limit still counts as success.
              return Scripted{"HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\n<", Then::kStall};
          },
          ""},
         true},
        {{"204 larger than the limit",
          [](auto&) { return close_after(http_answer(204, std::string(kAnswerLimit * 2, 'x'))); },
          ""},
         true},
        {{"403 cut",
          [](auto&) { return close_after("HTTP/1.1 403 X\r\nContent-Length: 9\r\n\r\n<"); },
          "0:图片上传失败（403）"},
         false},
        {{"500 with an HTML page",
          [](auto&) { return close_after(http_answer(500, "<html></html>")); },
          "0:图片上传失败（500）"},
         false},
        {{"closed before any answer", [](auto&) { return close_after(""); }, "0:图片上传失败"},
         false},
        {{"reset before any answer",
          [](auto&) {
              return Scripted{"", Then::kReset};
          },
          "0:图片上传失败"},
         false},
        {{"silent until the time limit",
          [](auto&) {
              // The same stall without a status line is a failure, because nothing tells whether
              // the image was stored.
              return Scripted{"", Then::kStall};
          },
          "0:图片上传失败"},
         false},
        {{"redirect to http",
          [](auto&) {
              // A redirect away from HTTPS is not followed, and the text is the one for an upload
              // without an answer, without the 307.
              return close_after(http_answer(307, "", "Location: http://127.0.0.1:1/b\r\n"));
          },
          "0:图片上传失败"},
         false},
    };
    for (const auto& [c, succeeds] : cases) {
        test::ScriptedTlsServer put(c.script);
        const auto result = upload_to(put);
        if (succeeds) {
            ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
            EXPECT_EQ(result.value(), uploaded) << c.name;
        } else {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error(), c.expected) << c.name;
        }
        // Exactly one request shows that a failed upload is not silently sent again.
        ASSERT_EQ(put.received().size(), 1u) << c.name;
        // The body must be the decoded image bytes and not the base64 text. The length is given
        // because the first byte is zero and would otherwise end the string at once.
        EXPECT_EQ(put.received()[0].body, std::string("\x00\xffPNG", 5)) << c.name;
    }
}

}  // namespace
}  // namespace varnik
