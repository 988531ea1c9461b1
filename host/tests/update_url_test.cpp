/*
 * Checks how the two update URLs are built, how the host is taken from an origin, and which URLs
 * is_update_url accepts for a given host. These are plain string functions, so no server is
 * needed.
 */
#include "core/update_url.h"

#include <gtest/gtest.h>

#include <string>

namespace varnik {
namespace {

TEST(UpdateUrl, FormsTheVersionAndInstallerUrls) {
    EXPECT_EQ(version_file_url("https://u.example", 1765843200123),
              "https://u.example/qxupdate/desktop-version.txt?t=1765843200123");
    // A clock set before 1970 gives a negative time, which is sent as 0.
    EXPECT_EQ(version_file_url("https://u.example", -5),
              "https://u.example/qxupdate/desktop-version.txt?t=0");
    EXPECT_EQ(installer_url("https://u.example", 4294967295U),
              "https://u.example/qxupdate/varnik-desktop.exe?v=4294967295");
    // The port is dropped but the case is kept, so a comparison with this host has to ignore case,
    // as the table below expects.
    EXPECT_EQ(origin_host("https://U.Example:8443"), "U.Example");
    EXPECT_EQ(origin_host("https://127.0.0.1:18444"), "127.0.0.1");
    EXPECT_EQ(origin_host(""), "");
}

TEST(UpdateUrl, AcceptsOnlyHttpsOnTheUpdateHost) {
    struct Case {
        std::string url;
        std::string host;
        bool accepted;
    };
    // The host must match as a whole: a longer name, a trailing dot, or the name placed in the
    // user part, path or query is refused. Case and port do not matter. An empty host accepts
    // nothing.
    const Case cases[] = {
        {"https://u.example/qxupdate/desktop-version.txt?t=1", "u.example", true},
        {"https://U.EXAMPLE/qxupdate/x", "u.example", true},
        {"HTTPS://u.example/x", "u.example", true},
        {"https://u.example:8443/x", "u.example", true},
        {"https://u.example./x", "u.example", false},
        {"http://u.example/x", "u.example", false},
        {"ftp://u.example/x", "u.example", false},
        {"https://other.example/x", "u.example", false},
        {"https://u.example.evil.test/x", "u.example", false},
        {"https://u.example@evil.test/x", "u.example", false},
        {"https://evil.test/u.example", "u.example", false},
        {"https://evil.test/?u.example", "u.example", false},
        {"not a url", "u.example", false},
        {"", "u.example", false},
        {"https://u.example/x", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " on " + c.host);
        EXPECT_EQ(is_update_url(c.url, c.host), c.accepted);
    }
}

}  // namespace
}  // namespace varnik
