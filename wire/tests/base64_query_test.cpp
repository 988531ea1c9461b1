#include <gtest/gtest.h>

#include "base64.h"
#include "query_string.h"

namespace wire {
namespace {

TEST(Base64, EncodesWithPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : cases) {
        const Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64_encode(bytes), encoded);
        const auto decoded = base64_decode_strict(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesNonCanonicalText) {
    for (const char* text : {"Zg", "Zg=", "Zm8", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "Zm 9v",
                             "Zm9v\n", "Zm-_", "====", "Zm=v"}) {
        EXPECT_FALSE(base64_decode_strict(text).has_value()) << text;
    }
}

TEST(QueryString, SortsDropsEmptyAndEscapes) {
    EXPECT_EQ(build_query_string({{"q", "张 三"}, {"page", "1"}, {"empty", ""}}),
              "page=1&q=%E5%BC%A0%20%E4%B8%89");
    EXPECT_EQ(build_query_string({{"ab", "2"}, {"a", "1"}, {"B", "0"}}), "B=0&a=1&ab=2");
    EXPECT_EQ(build_query_string({{"键", "x"}, {"z", "y"}}), "z=y&%E9%94%AE=x");
    EXPECT_EQ(build_query_string({{"k", "a-b.c_d~e/f+g&h=i"}}), "k=a-b.c_d~e%2Ff%2Bg%26h%3Di");
    EXPECT_EQ(build_query_string({{"only", ""}}), "");
}

}  // namespace
}  // namespace wire
