/*
 * Checks how a suggested download name becomes a bare file name of at most 200 bytes, and how a
 * free path for that name is then found. The first half feeds names to safe_download_name and
 * compares the exact result. The second half passes claim_download_path a callback that stands for
 * the file system: it sees each candidate path and answers whether that path was claimed. No file
 * is created, since the callbacks just record or compare paths.
 */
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

// Both kinds of slash end a folder part, so "a/b\c.ics" leaves "c.ics". A last part of ".." would
// name a folder, and an empty name names nothing, so these become "download".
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
    // The title is 300 bytes. The extension takes 4 of the 200, leaving 196, which hold 65 whole
    // characters or 195 bytes, so the result is 199 bytes and not 200.
    const std::string safe = safe_download_name(title + ".ics");
    EXPECT_LE(safe.size(), 200U);
    EXPECT_EQ(safe, title.substr(0, 195) + ".ics");
}

// A name stays within its limit whatever its shape, so the file can always
// be created, and nothing in it can reorder how it reads.
TEST(SafeDownloadName, StaysWithinItsLimitAndDropsDirectionControls) {
    const std::string tail(300, 'x');
    // In the first two cases what follows the dot is longer than the limit, so it cannot be kept
    // as an extension and the name is simply cut at 200 bytes. The last case shows that a dash and
    // an accented letter outside ASCII stay.
    const NameCase cases[] = {
        {"a." + tail, ("a." + tail).substr(0, 200)},
        {"." + tail, ("." + tail).substr(0, 200)},
        {"invoice\u202Esci.exe", "invoicesci.exe"},
        {"a\u2066b\u2069c\u200Ed\u200Fe\u061Cf\u202Ag\u202Bh\u202C.ics", "abcdefgh.ics"},
        {"x\u0085y\u009F.ics", "xy.ics"},
        {"\u202E", "download"},
        {"王\u2014老板\u00E9.ics", "王\u2014老板\u00E9.ics"},
    };
    for (const auto& c : cases) {
        const std::string safe = safe_download_name(c.suggested);
        EXPECT_EQ(safe, c.safe) << c.suggested;
        EXPECT_LE(safe.size(), 200U) << c.suggested;
    }
}

TEST(ClaimDownloadPath, NumberedNamesStayWithinTheLimit) {
    // The name is exactly 200 bytes before any number is added, so each number has to take its
    // room from the stem.
    const std::string name = std::string(196, 'n') + ".ics";
    std::vector<std::string> tried;
    const auto claimed = claim_download_path("/d", name, [&](const std::filesystem::path& path) {
        tried.push_back(path.filename().string());
        // Refuses eleven candidates and accepts the twelfth, which carries the number 11 because
        // the first has none.
        return tried.size() == 12;
    });
    ASSERT_TRUE(claimed.has_value());
    for (const auto& candidate : tried) {
        EXPECT_LE(candidate.size(), 200U) << candidate;
    }
    // The suffix " (11)" takes 5 bytes, so the stem shrinks from 196 to 191: 191 + 5 + 4 = 200.
    EXPECT_EQ(tried.back(), std::string(191, 'n') + " (11).ics");
}

TEST(ClaimDownloadPath, NumbersTheNameUntilOneIsFree) {
    std::set<std::string> taken{"/d/A_B.ics", "/d/A_B (1).ics"};
    std::vector<std::string> tried;
    const auto claimed =
        claim_download_path("/d", "A_B.ics", [&](const std::filesystem::path& path) {
            tried.push_back(path.generic_string());
            // The insert succeeds only for a path not yet in the set, so asking and claiming are
            // one step.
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

// The callback refuses every path, so this also shows that the number of tries is bounded: an
// endless search would never return.
TEST(ClaimDownloadPath, GivesUpWhenNothingCanBeClaimed) {
    EXPECT_FALSE(
        claim_download_path("/d", "x.ics", [](const std::filesystem::path&) { return false; }));
}

}  // namespace
}  // namespace varnik
