/*
 * Checks how the server treats numbers in request bodies that do not fit a whole-number field or
 * its range. One memo is created first, then a table of requests with one bad number each is sent,
 * and the memo must still be there afterwards. Two last requests show that valid fractions and the
 * largest accepted whole number get through.
 */
#include <gtest/gtest.h>

#include "test_backend.h"

namespace {

using testing_support::TestBackend;

constexpr const char* kNotWhole = "数字必须是整数";
constexpr const char* kOutOfRange = "数字超出范围";

// Numbers in request bodies are checked before a handler casts them: a
// fraction where a whole number belongs, or a number past the range, is a 400.
TEST(BodyNumbers, FractionsAndHugeNumbersAreRefused) {
    TestBackend backend;
    auto client = backend.client();
    const std::string staff = backend.login("staff");
    const std::string manager = backend.login("manager");
    const auto memo = client.post("/memos", {{"text", "给赵总回电话"}, {"deviceId", "d"}}, staff);
    // The id is read from this answer next, so a refused memo has to stop the test here.
    ASSERT_TRUE(memo.ok()) << memo.message();
    const std::int64_t memo_id = memo.body["id"];

    struct Case {
        std::string path;
        nlohmann::json body;
        std::string token;
        std::string message;
    };
    // The first row would hit the real memo if 0.9 were simply cut off. 1e300 is whole but far
    // beyond 64 bits, and -1e300 tests the lower end. 9007199254740993 has no exact double and
    // becomes 9007199254740992, which is 2^53. The last row hides 2.5 in a nested list, so the
    // check has to look below the top level.
    const std::vector<Case> cases = {
        {"/memos/delete", {{"id", static_cast<double>(memo_id) + 0.9}}, staff, kNotWhole},
        {"/memos/update", {{"id", 1e300}, {"text", "x"}}, staff, kOutOfRange},
        {"/uploads/sign",
         {{"purpose", "cargo"}, {"contentType", "image/png"}, {"fileSize", 1e300}},
         staff,
         kOutOfRange},
        {"/contacts/detail", {{"id", -1e300}}, staff, kOutOfRange},
        {"/notices/read", {{"id", 9007199254740993.0}, {"deviceId", "d"}}, staff, kOutOfRange},
        {"/calls/reveal",
         {{"dialToken", "t"}, {"party", "shipper"}, {"orderId", 1.5}},
         staff,
         kNotWhole},
        {"/employee/dispatch/assign",
         {{"demandId", 1e300}, {"employeeId", 2}},
         manager,
         kOutOfRange},
        {"/contacts/transfer-all",
         {{"fromEmployeeId", 9.5}, {"toEmployeeId", 2}},
         manager,
         kNotWhole},
        {"/orders/self",
         {{"origin", "上海"},
          {"dest", "苏州"},
          {"contactPhone", "13800000000"},
          {"freightAmount", 1e300}},
         staff,
         kOutOfRange},
        {"/memos", {{"text", "x"}, {"list", {1, 2.5}}}, staff, kNotWhole},
    };
    for (const auto& c : cases) {
        const auto answer = client.post(c.path, c.body, c.token);
        EXPECT_EQ(answer.status, 400) << c.path << " " << c.body.dump();
        EXPECT_EQ(answer.message(), c.message) << c.path << " " << c.body.dump();
    }
    // The new memo is expected at index 0, so the list must come newest first.
    EXPECT_EQ(client.get("/memos", {}, staff).body["items"][0]["id"], memo_id)
        << "id " << memo_id << ".9 deleted nothing";

    // Amounts may carry fractions; whole numbers at the edge of the range pass.
    EXPECT_EQ(client
                  .post("/orders/self",
                        {{"origin", "上海"},
                         {"dest", "苏州"},
                         {"contactPhone", "13800000000"},
                         {"weightTons", 12.5},
                         {"freightAmount", 3200.75}},
                        staff)
                  .status,
              201);
    // 2^53 - 1 is the largest id let through, one below the refused value above; 404 means the
    // request got as far as looking for the memo.
    EXPECT_EQ(client.post("/memos/delete", {{"id", 9007199254740991}}, staff).status, 404);
}

}  // namespace
