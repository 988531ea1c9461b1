#include "core/download_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace varnik {
namespace {

struct NameCase {
    std::string suggested;
    std::string safe;
};

class SafeDownloadNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeDownloadNameTest, KeepsOnlyABareName) {
    EXPECT_EQ(safe_download_name(GetParam().suggested), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeDownloadNameTest,
    ::testing::Values(NameCase{"预约沟通 · 王老板.ics", "预约沟通 · 王老板.ics"},
                      NameCase{"../../.bashrc", ".bashrc"}, NameCase{"a/b\\c.ics", "c.ics"},
                      NameCase{"..", "download"}, NameCase{"x/..", "download"},
                      NameCase{"", "download"}, NameCase{"tab\there\n.ics", "tabhere.ics"}));

TEST(SafeDownloadName, CutsALongTitleAtAWholeCharacterAndKeepsTheExtension) {
    std::string title;
    for (int i = 0; i < 100; ++i) {
        title += "货";  // three bytes each
    }
    const std::string safe = safe_download_name(title + ".ics");
    EXPECT_LE(safe.size(), 200U);
    EXPECT_EQ(safe, title.substr(0, 195) + ".ics");
}

TEST(ClaimDownloadPath, NumbersTheNameUntilOneIsFree) {
    std::set<std::string> taken{"/d/A_B.ics", "/d/A_B (1).ics"};
    std::vector<std::string> tried;
    const auto claimed =
        claim_download_path("/d", "A_B.ics", [&](const std::filesystem::path& path) {
            tried.push_back(path.generic_string());
            return taken.insert(path.generic_string()).second;
        });
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->generic_string(), "/d/A_B (2).ics");
    EXPECT_EQ(tried, (std::vector<std::string>{"/d/A_B.ics", "/d/A_B (1).ics", "/d/A_B (2).ics"}));
}

TEST(ClaimDownloadPath, NumbersANameWithoutExtensionAtItsEnd) {
    const auto claimed = claim_download_path(
        "/d", ".profile", [](const std::filesystem::path& path) { return path != "/d/.profile"; });
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->generic_string(), "/d/.profile (1)");
}

TEST(ClaimDownloadPath, GivesUpWhenNothingCanBeClaimed) {
    EXPECT_FALSE(
        claim_download_path("/d", "x.ics", [](const std::filesystem::path&) { return false; }));
}

}  // namespace
}  // namespace varnik
