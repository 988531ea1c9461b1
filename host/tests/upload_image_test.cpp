/*
 * Tests upload_image, which asks the backend for a signed address with a POST and then sends the
 * decoded picture there with a PUT. One loopback TLS server plays both sides and tells them apart
 * by the method. serve scripts the two answers, upload makes the call with default picture data,
 * and uploads picks out the PUT requests. The tests follow that path in order: a full upload,
 * picture text refused before any request, unusable signing answers, and failures of either
 * request.
 */
#include "core/upload_image.h"

#include <gtest/gtest.h>

#include "answer_tree.h"
#include "tls_test_server.h"

namespace varnik {
namespace {

using test::sealed_answer;
using test::unix_now;

// "\x00\xffPNG" as base64.
constexpr const char* kPictureB64 = "AP9QTkc=";
// The length is given because the first byte is zero; without it the string would end there and be
// empty.
const std::string kPictureBytes("\x00\xffPNG", 5);

class UploadImageTest : public ::testing::Test {
  protected:
    // The client needs the server's certificate to trust it. This works because server_ is
    // declared before client_ and is therefore built first.
    UploadImageTest()
        : client_(
              BackendClient::create({std::chrono::milliseconds(20000), server_.certificate_pem()})
                  .value()) {
        context_ = {server_.origin(), test::kTestKey, "device-0123456789abcdef"};
    }

    // The signing call gets `sign_answer` (a function of the server origin);
    // the upload itself gets `upload_status`.
    void serve(const std::function<nlohmann::json(const std::string& origin)>& sign_answer,
               int upload_status = 200, int sign_status = 200) {
        // The handler outlives this call, so it holds copies of the answers and of the origin, and
        // later calls of serve replace it.
        server_.respond([=, origin = server_.origin()](const httplib::Request& request,
                                                       httplib::Response& response) {
            if (request.method == "POST") {
                response.status = sign_status;
                // The answer is sealed for this method, path and time, so it has to be made anew
                // for each request.
                response.set_content(
                    sealed_answer("POST", request.path, sign_answer(origin).dump(), unix_now()),
                    "application/json");
            } else {
                response.status = upload_status;
            }
        });
    }

    wire::Result<nlohmann::json> upload(const std::string& data_b64 = kPictureB64,
                                        const std::string& file_name = "licence.jpg") {
        // The token comes first and the purpose second; the first test finds them again in the
        // authorization header and in the signing body.
        return test::tree_of(upload_image(
            *client_, context_, {"tok", "vehicle_license", file_name, "image/jpeg", data_b64}));
    }

    std::vector<test::ReceivedRequest> uploads() {
        std::vector<test::ReceivedRequest> out;
        // Signing requests are left out, so an empty result means that no picture was sent even if
        // signing took place.
        for (auto& request : server_.received()) {
            if (request.method == "PUT") {
                out.push_back(request);
            }
        }
        return out;
    }

    test::TlsTestServer server_;
    std::unique_ptr<BackendClient> client_;
    BackendContext context_;
};

TEST_F(UploadImageTest, SignsThenPutsTheExactBytesWithForwardedHeaders) {
    serve([](const std::string& origin) {
        // Only x-meta-owner may be passed on. Both spellings of Content-Length must be dropped, as
        // the client states the real length, and values that are not strings are left out instead
        // of being converted.
        return nlohmann::json{{"ok", true},
                              {"uploadUrl", origin + "/bucket/k1?sig=abc"},
                              {"key", "uploads/k1.jpg"},
                              {"headers",
                               {{"x-meta-owner", "7"},
                                {"Content-Length", "999"},
                                {"CONTENT-LENGTH", "1"},
                                {"x-number", 5},
                                {"x-null", nullptr}}}};
    });
    // Blanks around the base64 text are trimmed before decoding, and an empty file name is allowed
    // and comes back empty.
    const auto result = upload("  AP9QTkc=\n", "");

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), (nlohmann::json{{"key", "uploads/k1.jpg"}, {"fileName", ""}}));

    const auto received = server_.received();
    ASSERT_EQ(received.size(), 2u);
    const auto& sign = received[0];
    EXPECT_EQ(sign.target, "/api/v1/uploads/sign");
    EXPECT_EQ(sign.header("authorization"), "Bearer tok");
    // The signing body is sealed, so it has to be opened with the same key, method and path before
    // it can be compared. fileSize is 5, the decoded length, not the 8 characters of base64.
    const auto sign_body = wire::open_envelope(test::kTestKey, "POST", "/api/v1/uploads/sign",
                                               nlohmann::json::parse(sign.body), unix_now());
    ASSERT_TRUE(sign_body.ok());
    EXPECT_EQ(sign_body.value(),
              (nlohmann::json{
                  {"purpose", "vehicle_license"}, {"contentType", "image/jpeg"}, {"fileSize", 5}}));

    const auto& put = received[1];
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/bucket/k1?sig=abc");
    EXPECT_EQ(put.body, kPictureBytes);
    EXPECT_EQ(put.header("Content-Length"), "5");
    // The count matters as well as the value: a forwarded length next to the client's own would
    // make two headers.
    EXPECT_EQ(put.headers.count("Content-Length"), 1u);
    EXPECT_EQ(put.header("content-type"), "image/jpeg");
    EXPECT_EQ(put.header("x-meta-owner"), "7");
    EXPECT_FALSE(put.has_header("x-number"));
    EXPECT_FALSE(put.has_header("x-null"));
}

TEST_F(UploadImageTest, PictureTextIsCheckedBeforeAnyTraffic) {
    // Decoding is strict: missing padding, stray bits before the padding and blanks inside the
    // text are refused. Text that is empty after trimming gets its own message.
    const std::pair<std::string, std::string> cases[] = {
        {"AP9QTkc", "0:图片无法读取"},    // padding missing
        {"AP9QTk==", "0:图片无法读取"},   // non-canonical
        {"AP9Q Tkc=", "0:图片无法读取"},  // inner blank
        {"%%%%", "0:图片无法读取"},      {"", "0:图片为空"}, {" \r\n", "0:图片为空"},
    };
    for (const auto& [data, expected] : cases) {
        const auto result = upload(data);
        ASSERT_FALSE(result.ok()) << data;
        EXPECT_EQ(result.error(), expected) << data;
    }
    // Not even the signing request may go out for a picture that cannot be read.
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(UploadImageTest, UnusableSigningAnswersAreRefusedBeforeUpload) {
    const std::function<nlohmann::json(const std::string&)> cases[] = {
        [](const std::string& origin) {
            // substr(5) cuts "https" off the origin and keeps "://" with the rest, so this forms a
            // plain http address on the same server. The next entry puts "HTTPS" in front instead,
            // which is refused too because the scheme is matched by case.
            return nlohmann::json{
                {"ok", true}, {"uploadUrl", "http" + origin.substr(5)}, {"key", "k"}};
        },
        [](const std::string& origin) {
            return nlohmann::json{
                {"ok", true}, {"uploadUrl", "HTTPS" + origin.substr(5)}, {"key", "k"}};
        },
        [](const std::string& origin) {
            return nlohmann::json{{"ok", true}, {"uploadUrl", origin + "/b"}, {"key", ""}};
        },
        [](const std::string& origin) {
            return nlohmann::json{{"ok", true}, {"uploadUrl", origin + "/b"}, {"key", 5}};
        },
        [](const std::string&) {
            return nlohmann::json{{"ok", true}, {"key", "k"}};
        },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        serve(cases[i]);
        const auto result = upload();
        ASSERT_FALSE(result.ok()) << i;
        EXPECT_EQ(result.error(), "0:获取上传凭证失败") << i;
    }
    // The signing calls did reach the server, so only the PUT requests can be expected to be
    // absent.
    EXPECT_TRUE(uploads().empty());
}

TEST_F(UploadImageTest, FailuresKeepTheirOwnTexts) {
    struct Case {
        const char* name;
        std::function<nlohmann::json(const std::string&)> sign_answer;
        int upload_status;
        int sign_status;
        std::string expected;
    };
    const auto good = [](const std::string& origin) {
        return nlohmann::json{{"ok", true}, {"uploadUrl", origin + "/b"}, {"key", "k"}};
    };
    // The number before the colon is 401 only when signing is refused; a failed upload has 0 there
    // and shows its HTTP status, if there is one, inside the text. Without a listener on port 1,
    // or with a header value holding a line break, there is no status to show. A 302 without a
    // target counts as a plain failure.
    const Case cases[] = {
        {"upload 403", good, 403, 200, "0:图片上传失败（403）"},
        {"redirect status without address", good, 302, 200, "0:图片上传失败（302）"},
        {"signing 401", good, 200, 401, "401:登录已失效，请重新登录"},
        {"nobody at the upload address",
         [](const std::string&) {
             return nlohmann::json{
                 {"ok", true}, {"uploadUrl", "https://127.0.0.1:1/b"}, {"key", "k"}};
         },
         200, 200, "0:图片上传失败"},
        {"header the client refuses",
         [](const std::string& origin) {
             return nlohmann::json{{"ok", true},
                                   {"uploadUrl", origin + "/b"},
                                   {"key", "k"},
                                   {"headers", {{"x-a", "1\r\nx-injected: 1"}}}};
         },
         200, 200, "0:图片上传失败"},
    };
    for (const auto& c : cases) {
        serve(c.sign_answer, c.upload_status, c.sign_status);
        const auto result = upload();
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), c.expected) << c.name;
    }
}

TEST_F(UploadImageTest, SigningWithoutNetworkPassesItsTextOn) {
    // Only the backend address changes, to a port where nothing listens. The network text must
    // arrive as it is, not replaced by the one for an unusable signing answer.
    context_.origin = "https://127.0.0.1:1";
    const auto result = upload();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "0:网络连接失败，请稍后再试");
}

}  // namespace
}  // namespace varnik
