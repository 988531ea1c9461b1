/*
 * Feeds version file bodies to parse_version_file and compares the code, name, force flag and
 * signature read from them. Only the code is required; a missing later line leaves its field empty
 * or false.
 */
#include "core/update_version_file.h"

#include <gtest/gtest.h>

#include <string>

namespace varnik {
namespace {

struct VersionCase {
    // The fields after valid are compared only when valid is true; in the other rows they are
    // fillers.
    std::string body;
    bool valid;
    std::uint32_t code;
    std::string name;
    bool force;
    std::string signature;
};

TEST(UpdateVersionFile, ReadsLinesCodesAndCompulsoryWords) {
    // Blank lines are skipped before lines are counted, so in "8\n\nFORCE\n" the word becomes the
    // name and force stays false. Blanks around a line are trimmed, but "force = 1" keeps its
    // inner ones and does not match. One plus sign is allowed. The code must lie between 1 and
    // 4294967295 and use ASCII digits. An invalid UTF-8 byte in the name becomes the replacement
    // character.
    const VersionCase cases[] = {
        {"8\n0.1.7\nforce\n", true, 8, "0.1.7", true, ""},
        {"8\n\nFORCE\n", true, 8, "FORCE", false, ""},
        {"8\r\n0.1.7\r\n0\r\nc2ln\r\n", true, 8, "0.1.7", false, "c2ln"},
        {"  +12 \n\t0.2.0\u3000\n Required \nsig\nignored\n", true, 12, "0.2.0", true, "sig"},
        {"9", true, 9, "", false, ""},
        {"\n\n9\n", true, 9, "", false, ""},
        {"4294967295\nmax\nyes", true, 4294967295U, "max", true, ""},
        {"1\nn\n1", true, 1, "n", true, ""},
        {"1\nn\nTRUE", true, 1, "n", true, ""},
        {"1\nn\nforce=1", true, 1, "n", true, ""},
        {"1\nn\nforce = 1", true, 1, "n", false, ""},
        {"1\nn\nno", true, 1, "n", false, ""},
        {"1\nn\n2", true, 1, "n", false, ""},
        {"8\n0.1.\xFF\n", true, 8, "0.1.\xEF\xBF\xBD", false, ""},
        {"0\n", false, 0, "", false, ""},
        {"-3\n", false, 0, "", false, ""},
        {"abc\n", false, 0, "", false, ""},
        {"4294967296\n", false, 0, "", false, ""},
        {"99999999999999999999\n", false, 0, "", false, ""},
        {"+\n", false, 0, "", false, ""},
        {"++8\n", false, 0, "", false, ""},
        {"8.0\n", false, 0, "", false, ""},
        {"8 1\n", false, 0, "", false, ""},
        {"\xEF\xBC\x98\n", false, 0, "", false, ""},
        {"", false, 0, "", false, ""},
        {" \r\n\n", false, 0, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto version = parse_version_file(c.body);
        ASSERT_EQ(version.has_value(), c.valid);
        // A refused body has no value to read, so the comparisons below must not run.
        if (!version) {
            continue;
        }
        EXPECT_EQ(version->code, c.code);
        EXPECT_EQ(version->name, c.name);
        EXPECT_EQ(version->force, c.force);
        EXPECT_EQ(version->signature, c.signature);
    }
}

}  // namespace
}  // namespace varnik
