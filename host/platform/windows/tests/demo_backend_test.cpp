// The Windows backend client against the real demo backend on loopback: the
// sealed call and an upload, through the same core code as on Linux.
#include <gtest/gtest.h>

#include "core/backend_request.h"
#include "core/upload_image.h"
#include "peer_settings.h"

namespace varnik {
namespace {

// Reads two hex digits per byte, so "a1ff" gives 0xa1, 0xff and zeros for the rest. An odd last
// character, such as a line feed after the digits, is ignored; std::stoi throws when a pair does
// not start with a hex digit.
wire::EnvelopeKey key_from_hex(const std::string& text) {
    wire::EnvelopeKey key{};
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < text.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
    }
    return key;
}

// Each test gets its own client and context, built from the peer settings; .value() ends the test
// at once if the client cannot be created from the CA file.
class DemoBackend : public ::testing::Test {
  protected:
    DemoBackend()
        : client_(BackendClient::create(
                      {std::chrono::seconds(20), test::peer_file("VARNIK_TEST_DEMO_CA_FILE")})
                      .value()),
          context_{test::peer_setting("VARNIK_TEST_DEMO_ORIGIN"),
                   key_from_hex(test::peer_file("VARNIK_TEST_DEMO_KEY_FILE")),
                   "windows-0123456789abcdef"} {}

    // Turns an Answer into a Reply: a failure keeps its error text, a success becomes the JSON
    // tree.
    Reply call(ApiCall api_call) {
        const Answer answer = backend_request(*client_, context_, api_call);
        if (!answer) {
            return Reply::failure(answer.error());
        }
        return answer.value().tree();
    }

    // Returns an empty string when signing in fails. ASSERT macros need a void function, so this
    // one only records the failure, and callers must check the token before using it.
    std::string signed_in_token() {
        const auto login = call({"POST",
                                 "/auth/login",
                                 {},
                                 {{"username", "staff"},
                                  {"password", "demo1234"},
                                  {"deviceId", context_.device_id},
                                  {"deviceName", "Varnik电脑端 · wine"}},
                                 std::nullopt});
        // The error is read only on failure, since a successful reply has none to give.
        EXPECT_TRUE(login.ok()) << (login ? "" : login.error());
        return login ? login.value().value("token", "") : "";
    }

    std::unique_ptr<BackendClient> client_;
    BackendContext context_;
};

TEST_F(DemoBackend, SignsInAndReadsTheSessionThroughSealedCalls) {
    const std::string token = signed_in_token();
    ASSERT_FALSE(token.empty());
    const auto me = call({"GET", "/auth/me", {}, nullptr, token});
    ASSERT_TRUE(me.ok()) << me.error();
    // dump() leaves UTF-8 unescaped by default, so the name can be searched for as it is written,
    // wherever it stands in the answer.
    EXPECT_NE(me.value().dump().find("李晓梅"), std::string::npos) << me.value().dump();

    // The same user with a wrong password, so only the password can be the cause of the refusal.
    const auto wrong = call({"POST",
                             "/auth/login",
                             {},
                             {{"username", "staff"},
                              {"password", "not-this-one"},
                              {"deviceId", context_.device_id},
                              {"deviceName", "x"}},
                             std::nullopt});
    ASSERT_FALSE(wrong.ok());
    // Only the first character of the error is fixed; the rest of the text may change.
    EXPECT_EQ(wrong.error().rfind("4", 0), 0U) << wrong.error();
}

// Signs in first because the upload carries the token; the image is passed as base64 text.
TEST_F(DemoBackend, UploadsAnImageThroughTheSignedAddress) {
    const std::string token = signed_in_token();
    ASSERT_FALSE(token.empty());
    // "\x89PNG\r\n\x1a\n" and four more bytes.
    const Answer answer = upload_image(
        *client_, context_, {token, "receipt", "回单.png", "image/png", "iVBORw0KGgoAAAAA"});
    ASSERT_TRUE(answer.ok()) << answer.error();
    const nlohmann::json tree = answer.value().tree();
    EXPECT_EQ(tree.value("fileName", ""), "回单.png");
    // Only the beginning of the key is compared, as the rest is up to the backend.
    EXPECT_EQ(tree.value("key", "").rfind("uploads/receipt/", 0), 0U) << tree.dump();
}

}  // namespace
}  // namespace varnik
