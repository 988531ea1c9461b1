/*
 * Checks the length limits on texts in request bodies and on the device identity. A table sends
 * texts that are one character too long and compares the message for the field, then the memo
 * count must be unchanged. Texts of exactly the permitted length are sent last and must be
 * accepted, which fixes each tested limit from both sides.
 */
#include <gtest/gtest.h>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

// Counts characters, not bytes: the default one takes three bytes in UTF-8, so `chars(100)` is 300
// bytes long and still within a limit of 100.
std::string chars(std::size_t count, const std::string& one = "长") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += one;
    }
    return text;
}

// Every text a request stores has a limit: one character past it is a 400
// naming the field, before anything is stored; a text at the limit is kept.
TEST(BodyTexts, TextsPastTheirLimitAreRefusedBeforeTheyAreStored) {
    TestBackend backend;
    auto client = backend.client();
    const std::string staff = backend.login("staff");
    const auto memos_before = client.get("/memos", {}, staff).body["items"].size();
    const nlohmann::json place = {
        {"origin", "上海"}, {"dest", "苏州"}, {"contactPhone", "13800000000"}};

    struct Case {
        std::string path;
        nlohmann::json body;
        std::string message;
    };
    // Several order rows leave out `contactPhone` and still expect the length message, so that
    // check has to come before the one for required fields. The last row puts the long text deep
    // inside a field named `extra`; it is refused with the same 2000-character message as a memo's
    // own text.
    const std::vector<Case> cases = {
        {"/orders/self",
         {{"origin", chars(101)}, {"dest", "苏州"}, {"contactPhone", "13800000000"}},
         "装货地不能超过 100 个字"},
        {"/orders/self",
         {{"origin", "上海"}, {"dest", chars(101, "x")}, {"contactPhone", "1"}},
         "卸货地不能超过 100 个字"},
        {"/orders/self",
         {{"origin", "上海"}, {"dest", "苏州"}, {"cargoName", chars(101)}, {"remark", "x"}},
         "货物不能超过 100 个字"},
        {"/orders/self",
         {{"origin", "上海"}, {"dest", "苏州"}, {"remark", chars(501)}},
         "备注不能超过 500 个字"},
        {"/orders/self",
         {{"origin", "上海"}, {"dest", "苏州"}, {"contactName", chars(41)}},
         "联系人不能超过 40 个字"},
        {"/contacts",
         {{"kind", "driver"}, {"name", chars(41)}, {"phone", "13800001111"}},
         "姓名不能超过 40 个字"},
        {"/contacts",
         {{"kind", "driver"},
          {"name", "老马"},
          {"phone", "13800001111"},
          {"plate", chars(17, "A")}},
         "车牌不能超过 16 个字"},
        {"/contacts",
         {{"kind", "driver"}, {"name", "老马"}, {"phone", "13800001111"}, {"note", chars(501)}},
         "备注不能超过 500 个字"},
        {"/memos", {{"text", chars(2001)}}, "内容不能超过 2000 个字"},
        {"/auth/device-lock",
         {{"enabled", true}, {"deviceName", chars(65)}},
         "设备名称不能超过 64 个字"},
        {"/memos", {{"text", "x"}, {"extra", {{"deep", {chars(2001)}}}}}, "内容不能超过 2000 个字"},
    };
    for (const auto& c : cases) {
        const auto answer = client.post(c.path, c.body, staff);
        EXPECT_EQ(answer.status, 400) << c.path << " " << c.message;
        EXPECT_EQ(answer.message(), c.message) << c.path;
    }
    // Two of the refused requests were memos, so an unchanged count shows that neither was stored.
    EXPECT_EQ(client.get("/memos", {}, staff).body["items"].size(), memos_before);

    // Handlers keep their own, finer limits in bytes within these.
    const auto at_limit = client.post("/memos", {{"text", chars(2000, "x")}}, staff);
    ASSERT_TRUE(at_limit.ok()) << at_limit.message();
    // The full text is compared, so a memo cut short on storing would fail here; the newest memo
    // has to come first.
    EXPECT_EQ(client.get("/memos", {}, staff).body["items"][0]["text"], chars(2000, "x"));
    nlohmann::json full_order = place;
    full_order["origin"] = chars(100);
    // Both fields are full at once, 300 and 1500 bytes in UTF-8, and the order must still be
    // created.
    full_order["remark"] = chars(500);
    EXPECT_EQ(client.post("/orders/self", full_order, staff).status, 201);
}

TEST(BodyTexts, ADeviceIdentityPastItsLimitIsRefused) {
    TestBackend backend;
    // The body carries no device, so the 129 characters reach the server only in the `x-device-id`
    // header.
    auto long_device = backend.client(chars(129, "d"));
    const auto refused =
        long_device.post("/auth/login", {{"username", "staff"}, {"password", "demo1234"}});
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.message(), "设备标识不能超过 128 个字");
    // One character fewer is accepted: the login gives a token.
    EXPECT_FALSE(backend.login("staff", chars(128, "d")).empty());
}

}  // namespace
