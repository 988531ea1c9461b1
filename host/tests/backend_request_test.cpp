/*
 * Runs backend_request against a local TLS server that records what it receives and answers
 * through a handler each test chooses. The fixture holds a client that accepts the server's
 * certificate and a context with the origin, key and device id; call() sends through both and
 * reads the answer into a tree. answer_sealed seals for the method and path the server saw, so an
 * answer opens only when both sides agree on them. Failure texts begin with the HTTP status, or
 * with 0 when there was no usable answer or the call was refused before sending.
 */
#include "core/backend_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "answer_tree.h"
#include "tls_test_server.h"

namespace varnik {
namespace {

using test::sealed_answer;
using test::unix_now;

class BackendRequestTest : public ::testing::Test {
  protected:
    BackendRequestTest()
        : client_(
              BackendClient::create({std::chrono::milliseconds(20000), server_.certificate_pem()})
                  .value()) {
        context_ = {server_.origin(), test::kTestKey, "device-0123456789abcdef"};
    }

    // Answers every request with `status` and the body made for it.
    void answer(int status, const std::function<std::string(const httplib::Request&)>& body) {
        // The handler runs after this function has returned, so it keeps copies of `status` and
        // `body`.
        server_.respond(
            [status, body](const httplib::Request& request, httplib::Response& response) {
                response.status = status;
                response.set_content(body(request), "application/json");
            });
    }

    void answer_sealed(int status, const std::string& plain, std::int64_t drift = 0) {
        // Sealed inside the handler, because the method and path are known only from the request
        // and the time should be that of the answer.
        answer(status, [plain, drift](const httplib::Request& request) {
            return sealed_answer(request.method, request.path, plain, unix_now() + drift);
        });
    }

    wire::Result<nlohmann::json> call(const ApiCall& api_call) {
        return test::tree_of(backend_request(*client_, context_, api_call));
    }

    // Declared before client_, which is built with this server's certificate: members are
    // initialized in the order of their declaration.
    test::TlsTestServer server_;
    std::unique_ptr<BackendClient> client_;
    BackendContext context_;
};

TEST_F(BackendRequestTest, GetSendsFixedHeadersAndQueryWithoutBody) {
    answer_sealed(200, R"({"ok":true,"user":{"id":7}})");
    // Gives a lower-case method, a query inside the path and a body to a GET; the checks below
    // show the method in capitals and the other two gone.
    const auto result = call({"get",
                              "/orders?ignored=1",
                              {{"q", "张 三"}, {"page", "1"}, {"empty", ""}},
                              {{"ignored", true}},
                              "tok-1"});

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), nlohmann::json::parse(R"({"ok":true,"user":{"id":7}})"));
    const auto received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_EQ(request.method, "GET");
    // The parameters come out in the order of their names, the empty one is left out, and a space
    // is written as %20, not as a plus sign.
    EXPECT_EQ(request.target, "/api/v1/orders?page=1&q=%E5%BC%A0%20%E4%B8%89");
    EXPECT_EQ(request.header("accept"), "application/json");
    EXPECT_EQ(request.header("x-device-id"), "device-0123456789abcdef");
    EXPECT_EQ(request.header("x-client"), "desktop");
    EXPECT_EQ(request.header("authorization"), "Bearer tok-1");
    EXPECT_TRUE(request.body.empty());
    // No body is sent, so no type is announced for one either.
    EXPECT_FALSE(request.has_header("content-type"));
}

TEST_F(BackendRequestTest, NonGetBodiesAreSealedForTheirMethodAndPath) {
    struct Case {
        std::string method;
        nlohmann::json body;
        nlohmann::json expected_plain;
    };
    // A null body is sealed as an empty object. In the second case the braces make an object, as
    // each pair begins with a string; {1, 2} makes an array and must stay one.
    const Case cases[] = {
        {"post", nullptr, nlohmann::json::object()},
        {"POST", {{"phone", "138"}, {"n", 1}}, {{"phone", "138"}, {"n", 1}}},
        {"Delete", {1, 2}, {1, 2}},
    };
    answer_sealed(201, R"({"ok":true})");
    for (const auto& c : cases) {
        // The spaces around the path have to be trimmed before sealing, and a missing token means
        // no authorization header.
        ASSERT_TRUE(call({c.method, " /auth/login ", {}, c.body, std::nullopt}).ok()) << c.method;
        const auto request = server_.received().back();
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_FALSE(request.has_header("authorization"));
        // Opens with the method as the server received it and the trimmed path; a body sealed for
        // "post" or for the path with its spaces would not open.
        const auto opened =
            wire::open_envelope(test::kTestKey, request.method, "/api/v1/auth/login",
                                nlohmann::json::parse(request.body), unix_now());
        ASSERT_TRUE(opened.ok()) << c.method;
        EXPECT_EQ(opened.value(), c.expected_plain);
    }
}

TEST_F(BackendRequestTest, AnswersDecideSuccessOrTheFailureText) {
    struct Case {
        const char* name;
        int status;
        std::string plain;  // sealed for the request; raw when `sealed` is false
        bool sealed;
        std::optional<std::string> token;
        std::string expected_error;  // empty: success
    };
    // Success takes status 200 or 201 and an `ok` that is the boolean true. Otherwise a message
    // that is text and not blank after trimming is shown, and failing that a general text with the
    // status. The blank sample also holds a full-width space. For 401 the token decides: a missing
    // or empty one means a wrong login, while any other, even two spaces, means an expired
    // session.
    const Case cases[] = {
        {"200 ok", 200, R"({"ok":true,"a":1})", true, "t", ""},
        {"201 ok", 201, R"({"ok":true})", true, "t", ""},
        {"202 ok", 202, R"({"ok":true})", true, "t", "202:请求失败（202）"},
        {"ok false", 200, R"({"ok":false})", true, "t", "200:请求失败（200）"},
        {"ok as text", 200, R"({"ok":"true"})", true, "t", "200:请求失败（200）"},
        {"no ok", 200, R"({"a":1})", true, "t", "200:请求失败（200）"},
        {"trimmed message", 200, R"({"ok":false,"message":"  手机号已存在\n"})", true, "t",
         "200:手机号已存在"},
        {"blank message", 400, R"({"ok":false,"message":" 　"})", true, "t", "400:请求失败（400）"},
        {"message not text", 400, R"({"ok":false,"message":5})", true, "t", "400:请求失败（400）"},
        {"401 with token", 401, "not an envelope", false, "t", "401:登录已失效，请重新登录"},
        {"401 without token", 401, "not an envelope", false, std::nullopt, "401:账号或密码错误"},
        {"401 with empty token", 401, "{}", false, "", "401:账号或密码错误"},
        {"401 with blank token", 401, "{}", false, "  ", "401:登录已失效，请重新登录"},
        {"429", 429, R"({"ok":false})", true, std::nullopt, "429:登录太频繁，请稍后再试"},
        {"500 message", 500, R"({"ok":false,"message":"服务器忙"})", true, "t", "500:服务器忙"},
        {"answer not json", 200, "<html>", false, "t", "200:请求失败（200）"},
        {"plain not object", 200, "[1]", true, "t", "200:请求失败（200）"},
        {"v as text", 200, R"({"v":"1","d":""})", false, "t", "200:请求失败（200）"},
    };
    for (const auto& c : cases) {
        // Raw bodies are for the cases where the envelope itself is missing or malformed.
        if (c.sealed) {
            answer_sealed(c.status, c.plain);
        } else {
            answer(c.status, [plain = c.plain](const httplib::Request&) { return plain; });
        }
        const auto result = call({"POST", "/orders/1/accept", {}, nullptr, c.token});
        // An empty expected text stands for success, and the opened content must then equal what
        // was sealed.
        if (c.expected_error.empty()) {
            ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
            EXPECT_EQ(result.value(), nlohmann::json::parse(c.plain)) << c.name;
        } else {
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error(), c.expected_error) << c.name;
        }
    }
}

TEST_F(BackendRequestTest, AnswersThatCannotBeOpenedCountAsEmpty) {
    // The host's clock is fixed: the "301 s ahead" answer waits for the next
    // second boundary, which must not bring it back inside the window.
    const auto now = unix_now();
    context_.clock = [now] { return now; };
    const std::pair<const char*, std::function<std::string(const httplib::Request&)>> cases[] = {
        {"301 s old",
         [now](const httplib::Request& r) {
             // One of two ages tried, 301 seconds to either side of the fixed clock; both must
             // fall outside the accepted window.
             return sealed_answer(r.method, r.path, R"({"ok":true})", now - 301);
         }},
        {"301 s ahead",
         [now](const httplib::Request& r) {
             // With a moving clock the answer would be only 300 seconds ahead once the second has
             // passed; against the fixed one it stays at 301.
             while (unix_now() == now) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
             }
             return sealed_answer(r.method, r.path, R"({"ok":true})", now + 301);
         }},
        {"another path",
         [now](const httplib::Request& r) {
             return sealed_answer(r.method, "/api/v1/other", R"({"ok":true})", now);
         }},
        {"another method",
         [now](const httplib::Request& r) {
             // Sealed for GET while the call is a POST, so the method must be part of what the
             // seal covers.
             return sealed_answer("GET", r.path, R"({"ok":true})", now);
         }},
        // The fast check gives up on the number first; the nesting must
        // still be refused before anything is read into a tree.
        {"nested past the limit after a number beyond 64 bits",
         [now](const httplib::Request& r) {
             const std::size_t levels = 100000;
             // The number is 2 to the power of 64, one more than an unsigned 64-bit integer holds.
             // The brackets are balanced, so the text is valid JSON and only its depth of 100000
             // can be the reason to refuse it.
             const std::string plain = R"({"ok":true,"n":18446744073709551616,"x":)" +
                                       std::string(levels, '[') + std::string(levels, ']') + "}";
             return sealed_answer(r.method, r.path, plain, now);
         }},
    };
    for (const auto& [name, body] : cases) {
        answer(200, body);
        const auto result = call({"POST", "/x", {}, nullptr, "t"});
        ASSERT_FALSE(result.ok()) << name;
        // The content was {"ok":true} in nearly the same form each time, so this text shows that
        // the answer was treated as an empty object and not read in part.
        EXPECT_EQ(result.error(), "200:请求失败（200）") << name;
    }
}

// The server decodes the target; what it gets must be the path the seal names,
// or the answer could not be opened and an encoded ".." would slip through.
TEST_F(BackendRequestTest, ServerSeesTheSealedPathLiterally) {
    // Seals for the path as the server decoded it and sends that path back, so an answer that
    // opens already shows that both sides meant the same one.
    answer(200, [](const httplib::Request& request) {
        const std::string plain = nlohmann::json{{"ok", true}, {"path", request.path}}.dump();
        return sealed_answer(request.method, request.path, plain, unix_now());
    });
    // Each must arrive letter for letter: "%41" must not turn into "A", "#" must not start a
    // fragment, and single dots and double slashes must not be tidied away.
    const std::string paths[] = {
        "/contacts/张 三", "/a/%2e%2e/%2E%2E/admin", "/tag#1", "/%41", "/auth/./me", "/a/.//b/."};
    for (const auto& method : {"GET", "POST"}) {
        for (const auto& path : paths) {
            const auto result = call({method, path, {}, nullptr, "t"});
            ASSERT_TRUE(result.ok()) << method << " " << path << ": " << result.error();
            EXPECT_EQ(result.value().at("path"), "/api/v1" + path);
        }
    }
}

TEST_F(BackendRequestTest, RefusedCallsNeverReachTheNetwork) {
    // The paths lack a leading slash, climb with "..", hold a backslash or "://", or are empty
    // once trimmed or cut at the '?'. The methods are empty or hold characters HTTP doesn't allow
    // in one; a line break there would otherwise add a header of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"GET", "orders"},    {"GET", "/a/../b"}, {"GET", "/a\\b"},
        {"GET", "/x://y"},    {"GET", "   "},     {"GET", "?/orders"},
        {"G ET", "/orders"},  {"", "/orders"},    {"GET\r\nX: y", "/orders"},
        {"PO(ST", "/orders"},
    };
    for (const auto& [method, path] : cases) {
        const auto result = call({method, path, {}, nullptr, "t"});
        ASSERT_FALSE(result.ok()) << method << " " << path;
        EXPECT_EQ(result.error(), "0:接口地址无效") << method << " " << path;
    }
    // Checked after the loop, so it covers all the cases: the refusal has to come before anything
    // is sent.
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(BackendRequestTest, NoAnswerIsANetworkFailure) {
    // Nothing is expected to listen on port 1, so the connection is refused at once and the test
    // needn't wait for the time limit.
    context_.origin = "https://127.0.0.1:1";
    const auto refused = call({"GET", "/auth/me", {}, nullptr, "t"});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "0:网络连接失败，请稍后再试");
}

TEST_F(BackendRequestTest, UntrustedCertificateIsANetworkFailure) {
    // Built without the server's certificate as an extra authority, so the TLS handshake must
    // fail.
    auto plain_client = BackendClient::create({}).value();
    // The server would give a sound answer, which leaves the certificate as the only cause of the
    // failure.
    answer_sealed(200, R"({"ok":true})");
    const auto result =
        backend_request(*plain_client, context_, {"GET", "/auth/me", {}, nullptr, "t"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "0:网络连接失败，请稍后再试");
    // The handshake comes before the request, so the token was not sent.
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(BackendRequestTest, TimeLimitIsANetworkFailure) {
    // The limit of 200 ms lies well below the server's 800 ms, so a slow machine doesn't change
    // the outcome.
    auto quick_client =
        BackendClient::create({std::chrono::milliseconds(200), server_.certificate_pem()}).value();
    server_.respond([](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // If this answer were read after all, the text would begin with 200 and not with 0, and
        // the test would notice.
        response.set_content("{}", "application/json");
    });
    const auto result =
        backend_request(*quick_client, context_, {"GET", "/slow", {}, nullptr, "t"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "0:网络连接失败，请稍后再试");
}

TEST_F(BackendRequestTest, ReusesItsConnectionAndFollowsRedirects) {
    server_.respond([](const httplib::Request& request, httplib::Response& response) {
        // A 307 asks for the same method and body at the new place; the answer from there must
        // still open under the path first called.
        if (request.path == "/api/v1/old") {
            response.status = 307;
            response.set_header("Location", "/api/v1/new");
            return;
        }
        // Sealed for the path the caller asked for, as a proxying backend would.
        response.set_content(
            sealed_answer(request.method, "/api/v1/old", R"({"ok":true})", unix_now()),
            "application/json");
    });
    for (int i = 0; i < 3; ++i) {
        const auto result = call({"POST", "/old", {}, {{"n", i}}, "t"});
        ASSERT_TRUE(result.ok()) << result.error();
    }
    const auto received = server_.received();
    // Three calls of two requests each, the original and the redirected one.
    ASSERT_EQ(received.size(), 6u);
    for (const auto& request : received) {
        // A new connection would come from another local port, so equal ports mean the same one
        // was reused, across calls and redirects alike.
        EXPECT_EQ(request.remote_port, received[0].remote_port) << "one connection for all";
        EXPECT_EQ(request.method, "POST");
    }
    // Index 1 is the second request of the first call, the one that followed the redirect.
    EXPECT_EQ(received[1].target, "/api/v1/new");
    EXPECT_EQ(received[1].body, received[0].body) << "a 307 repeats the sealed body";
}

TEST_F(BackendRequestTest, ConcurrentCallsShareTheClient) {
    answer_sealed(200, R"({"ok":true})");
    std::vector<std::thread> threads;
    threads.reserve(4);
    // Atomic because all four threads add to it.
    std::atomic<int> succeeded{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < 5; ++j) {
                // Counted here and checked after the join, since a fatal assertion would leave
                // only this lambda and not the test.
                if (call({"GET", "/me/badges", {}, nullptr, "t"}).ok()) {
                    ++succeeded;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Four threads with five calls each; one failed call is enough to miss 20.
    EXPECT_EQ(succeeded.load(), 20);
}

}  // namespace
}  // namespace varnik
