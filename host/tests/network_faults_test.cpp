// The backend client and the upload against servers that misbehave on
// purpose: each fault must end in exactly one of the documented texts.
#include <gtest/gtest.h>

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

constexpr auto kLimit = std::chrono::milliseconds(400);
constexpr std::size_t kAnswerLimit = 4096;
constexpr const char* kNetworkFailure = "0:网络连接失败，请稍后再试";

std::string api_path(const RawRequest& request) {
    return request.target.substr(0, request.target.find('?'));
}

std::string sealed(const RawRequest& request, const std::string& plain) {
    return test::sealed_answer(request.method, api_path(request), plain, test::unix_now());
}

std::unique_ptr<BackendClient> client_trusting(const std::string& pem) {
    return BackendClient::create({kLimit, pem, kAnswerLimit}).value();
}

wire::Result<nlohmann::json> call(BackendClient& client, const std::string& origin,
                                  std::optional<std::string> token = "t") {
    const BackendContext context{origin, test::kTestKey, "device-0123456789abcdef"};
    return test::tree_of(
        backend_request(client, context, {"POST", "/auth/me", {}, nullptr, std::move(token)}));
}

struct FaultCase {
    const char* name;
    std::function<Scripted(const RawRequest&)> script;
    std::string expected;  // with the token "t"
};

Scripted close_after(std::string bytes) { return {std::move(bytes), Then::kClose}; }

std::vector<FaultCase> answer_faults() {
    const std::string envelope_head = "HTTP/1.1 200 X\r\nContent-Length: 400\r\n\r\n";
    return {
        {"closed before any answer", [](auto&) { return close_after(""); }, kNetworkFailure},
        {"reset before any answer",
         [](auto&) {
             return Scripted{"", Then::kReset};
         },
         kNetworkFailure},
        {"silent until the time limit",
         [](auto&) {
             return Scripted{"", Then::kStall};
         },
         kNetworkFailure},
        {"cut inside the status line", [](auto&) { return close_after("HTTP/1.1 20"); },
         kNetworkFailure},
        {"cut inside the headers",
         [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Len"); }, kNetworkFailure},
        {"headers never ended",
         [](auto&) {
             return Scripted{"HTTP/1.1 200 X\r\nA: b\r\n", Then::kStall};
         },
         kNetworkFailure},
        // Once the status is known, a body that cannot be read is an empty object.
        {"401 cut after one byte of the body",
         [](auto&) { return close_after("HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{"); },
         "401:登录已失效，请重新登录"},
        {"401 body stalled",
         [](auto&) {
             return Scripted{"HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{", Then::kStall};
         },
         "401:登录已失效，请重新登录"},
        {"401 body reset",
         [](auto&) {
             return Scripted{"HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{\"ok\"", Then::kReset};
         },
         "401:登录已失效，请重新登录"},
        {"200 cut after one byte of the body",
         [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\n{"); },
         "200:请求失败（200）"},
        {"200 sealed answer cut in the middle",
         [envelope_head](const RawRequest& r) {
             const std::string body = sealed(r, R"({"ok":true})");
             return close_after(envelope_head + body.substr(0, body.size() / 2));
         },
         "200:请求失败（200）"},
        {"200 sealed answer cut one byte short",
         [](const RawRequest& r) {
             const std::string body = sealed(r, R"({"ok":true})");
             return close_after("HTTP/1.1 200 X\r\nContent-Length: " +
                                std::to_string(body.size() + 1) + "\r\n\r\n" + body);
         },
         "200:请求失败（200）"},
        {"200 chunked answer cut",
         [](auto&) {
             return close_after("HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"ok\"");
         },
         "200:请求失败（200）"},
        {"answer larger than the limit",
         [](const RawRequest& r) {
             const std::string padding(kAnswerLimit, ' ');
             return close_after(http_answer(200, padding + sealed(r, R"({"ok":true})")));
         },
         "200:请求失败（200）"},
        {"401 larger than the limit",
         [](auto&) { return close_after(http_answer(401, std::string(kAnswerLimit + 1, 'x'))); },
         "401:登录已失效，请重新登录"},
        {"chunked answer larger than the limit",
         [](auto&) {
             std::string chunks;
             for (int i = 0; i < 3; ++i) {
                 chunks += "800\r\n" + std::string(0x800, 'x') + "\r\n";
             }
             return close_after("HTTP/1.1 401 X\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks +
                                "0\r\n\r\n");
         },
         "401:登录已失效，请重新登录"},
        {"body not JSON", [](auto&) { return close_after(http_answer(200, "ok")); },
         "200:请求失败（200）"},
        {"500 with an HTML page",
         [](auto&) {
             return close_after(http_answer(500, "<html><body>Internal error</body></html>",
                                            "Content-Type: text/html\r\n"));
         },
         "500:请求失败（500）"},
        {"sealed with another key",
         [](const RawRequest& r) {
             wire::EnvelopeKey other = test::kTestKey;
             other[0] ^= 1;
             wire::Nonce nonce{};
             const auto bytes =
                 wire::seal_bytes(other, r.method, api_path(r), R"({"ok":true})",
                                  wire::seal_time_from_unix(test::unix_now()), nonce);
             const std::string body =
                 nlohmann::json{{"v", 1}, {"d", wire::base64_encode(bytes)}}.dump();
             return close_after(http_answer(200, body));
         },
         "200:请求失败（200）"},
        {"sealed for another path",
         [](const RawRequest& r) {
             return close_after(
                 http_answer(200, test::sealed_answer(r.method, "/api/v1/auth/other",
                                                      R"({"ok":true})", test::unix_now())));
         },
         "200:请求失败（200）"},
        {"redirect to http",
         [](auto&) {
             return close_after(
                 http_answer(307, "", "Location: http://127.0.0.1:1/api/v1/auth/me\r\n"));
         },
         kNetworkFailure},
        {"a sound answer still works",
         [](const RawRequest& r) {
             return close_after(http_answer(200, sealed(r, R"({"ok":true})")));
         },
         ""},
    };
}

TEST(NetworkFaultsTest, BackendCallGivesTheDocumentedTextForEachFault) {
    for (const auto& c : answer_faults()) {
        test::ScriptedTlsServer server(c.script);
        auto client = client_trusting(server.certificate_pem());
        const auto started = std::chrono::steady_clock::now();
        const auto result = call(*client, server.origin());
        if (c.expected.empty()) {
            EXPECT_TRUE(result.ok()) << c.name << ": " << result.error();
        } else {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error(), c.expected) << c.name;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLimit * 3) << c.name;
    }
}

TEST(NetworkFaultsTest, BrokenTransportsAreNetworkFailures) {
    test::TlsTestServer good;
    test::TlsTestServer wrong_name("DNS:elsewhere.test");
    good.respond([](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    wrong_name.respond([](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    const auto trusting_both =
        client_trusting(good.certificate_pem() + wrong_name.certificate_pem());
    const auto trusting_none = BackendClient::create({kLimit, "", kAnswerLimit}).value();

    EXPECT_EQ(call(*trusting_both, "https://127.0.0.1:1").error(), kNetworkFailure)
        << "connection refused";
    EXPECT_EQ(call(*trusting_none, good.origin()).error(), kNetworkFailure) << "unknown CA";
    EXPECT_EQ(call(*trusting_both, wrong_name.origin()).error(), kNetworkFailure)
        << "wrong host name";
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
        return close_after(http_answer(307, "", "Location: " + target + "/api/v1/auth/me\r\n"));
    });
    auto client = client_trusting(server.certificate_pem() + elsewhere.certificate_pem());

    const auto result = call(*client, server.origin());
    EXPECT_EQ(result.error(), "200:请求失败（200）");
    const auto reached = elsewhere.received();
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_FALSE(reached[0].has_header("authorization"));
    EXPECT_EQ(reached[0].header("x-client"), "desktop");
}

class UploadFaultsTest : public ::testing::Test {
  protected:
    // The signing call is answered soundly and points the upload at `put`.
    wire::Result<nlohmann::json> upload_to(test::ScriptedTlsServer& put) {
        signer_.respond([url = put.origin() + "/bucket/k1"](const httplib::Request& request,
                                                            httplib::Response& response) {
            const std::string plain =
                nlohmann::json{{"ok", true}, {"uploadUrl", url}, {"key", "k1"}}.dump();
            response.set_content(test::sealed_answer("POST", request.path, plain, test::unix_now()),
                                 "application/json");
        });
        auto client = client_trusting(signer_.certificate_pem() + put.certificate_pem());
        const BackendContext context{signer_.origin(), test::kTestKey, "device-0123456789abcdef"};
        return test::tree_of(upload_image(
            *client, context, {"t", "deal_receipt", "a.jpg", "image/jpeg", "AP9QTkc="}));
    }

    test::TlsTestServer signer_;
};

TEST_F(UploadFaultsTest, UploadAnswersDecideByStatusAlone) {
    const nlohmann::json uploaded = {{"key", "k1"}, {"fileName", "a.jpg"}};
    const std::pair<FaultCase, bool> cases[] = {
        {{"200 without a body", [](auto&) { return close_after(http_answer(200, "")); }, ""}, true},
        {{"200 cut after one byte",
          [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\n<"); }, ""},
         true},
        {{"200 body stalled",
          [](auto&) {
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
              return Scripted{"", Then::kStall};
          },
          "0:图片上传失败"},
         false},
        {{"redirect to http",
          [](auto&) {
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
        ASSERT_EQ(put.received().size(), 1u) << c.name;
        EXPECT_EQ(put.received()[0].body, std::string("\x00\xffPNG", 5)) << c.name;
    }
}

}  // namespace
}  // namespace varnik
