/*
 * Tests the two steps of an image upload: a signed-in client describes the file to /uploads/sign,
 * then PUTs the bytes to the URL it gets back along with an x-upload-key header. sign() and put()
 * each do one step, so a test can alter the signed values in between. The PUT passes no session
 * token and rests on the signature alone.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

struct Signed {
    std::string path;  // below the origin
    std::string key;
    std::string header;
};

class Uploads : public ::testing::Test {
  protected:
    void SetUp() override { token = backend.login("staff"); }

    Signed sign(std::int64_t size, const std::string& type = "image/jpeg") {
        const auto answer = client.post(
            "/uploads/sign",
            {{"purpose", "deal_receipt"}, {"contentType", type}, {"fileSize", size}}, token);
        EXPECT_TRUE(answer.ok()) << answer.message();
        const std::string url = answer.body["uploadUrl"];
        const std::string origin = backend.context().origin;
        EXPECT_TRUE(url.starts_with(origin + "/storage/")) << url;
        // The origin is cut off because the HTTP client is already bound to it and takes only the
        // path, which starts with /storage/.
        return {url.substr(origin.size()), answer.body["key"],
                answer.body["headers"]["x-upload-key"]};
    }

    int put(const Signed& s, const std::string& bytes, const std::string& type = "image/jpeg") {
        httplib::Headers headers{{"x-upload-key", s.header}};
        const auto res = client.http().Put(s.path, headers, bytes, type);
        // 0 stands for no response at all, so a dropped connection can't match an expected status.
        return res ? res->status : 0;
    }

    TestBackend backend;
    // Declared after backend, since members are initialised in order and this one is made from it.
    testing_support::ApiClient client = backend.client();
    std::string token;
};

TEST_F(Uploads, SignedPutStoresTheBytes) {
    // Twelve bytes that open like a JPEG and are not valid UTF-8, so they come back equal only if
    // they are stored as binary and not as text.
    const std::string bytes = "\xff\xd8\xff\xe0 receipt";
    const Signed s = sign(static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(s.key.starts_with("uploads/deal_receipt/"));
    EXPECT_EQ(put(s, bytes), 200);
    const auto row =
        backend.context().db.row("SELECT size, data FROM uploads WHERE key = ?", {s.key});
    ASSERT_TRUE(row);
    const auto& data = (*row)["data"].get_binary();
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(Uploads, SigningRefusesWhatIsNotAReasonableImage) {
    struct Case {
        nlohmann::json body;
        std::string message;
    };
    // Each case has one bad field and is otherwise acceptable, so the message shows which check
    // refused it. 11 * 1024 * 1024 is 11,534,336 bytes, just past the limit.
    const std::vector<Case> cases = {
        {{{"purpose", "deal_receipt"}, {"contentType", "text/html"}, {"fileSize", 10}},
         "只能上传图片"},
        {{{"purpose", "../etc"}, {"contentType", "image/png"}, {"fileSize", 10}}, "上传用途不对"},
        {{{"purpose", "cargo"}, {"contentType", "image/png"}, {"fileSize", 0}}, "图片大小不对"},
        {{{"purpose", "cargo"}, {"contentType", "image/png"}, {"fileSize", 11 * 1024 * 1024}},
         "图片太大，最大 10 MB"},
    };
    for (const auto& c : cases) {
        const auto answer = client.post("/uploads/sign", c.body, token);
        EXPECT_EQ(answer.status, 400) << c.body.dump();
        EXPECT_EQ(answer.message(), c.message);
    }
    // This body is invalid as well, yet without a token the answer is 401: the session is checked
    // before the body.
    EXPECT_EQ(client.post("/uploads/sign", cases[0].body).status, 401);
}

TEST_F(Uploads, BadOrExpiredSignaturesAreRefused) {
    const std::string bytes = "png-bytes";
    const Signed s = sign(static_cast<std::int64_t>(bytes.size()), "image/png");
    Signed forged = s;
    // Picks a digit that differs from the present last character, so the path always changes.
    forged.path.back() = forged.path.back() == '0' ? '1' : '0';
    EXPECT_EQ(put(forged, bytes, "image/png"), 403) << "signature changed";
    Signed other_key = s;
    // The path and its signature stay intact here; only the header names another key.
    other_key.header = "uploads/deal_receipt/other.png";
    EXPECT_EQ(put(other_key, bytes, "image/png"), 403) << "key header differs";
    EXPECT_EQ(put(s, bytes, "image/jpeg"), 403) << "content type differs from the signed one";
    // Nine bytes were signed and ten are sent. The signature itself is good, so this is a 400 and
    // not a 403.
    EXPECT_EQ(put(s, bytes + "x", "image/png"), 400) << "size differs from the signed one";
    // Comes last because the clock is not moved back, and the checks above need a signature that
    // is still live. The request is now correct in everything but its age.
    backend.shift_clock(601);
    EXPECT_EQ(put(s, bytes, "image/png"), 403) << "expired";
}

}  // namespace
