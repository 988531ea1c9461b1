/*
 * Turns an environment variable into test input, either as its own text or as the content of the
 * file it names; a missing one is recorded as a test failure.
 */
#include "peer_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace varnik::test {

std::string peer_setting(const char* name) {
    const char* value = std::getenv(name);
    EXPECT_NE(value, nullptr) << name << " is set by scripts/windows-test.sh";
    // EXPECT lets the test go on, and a std::string must not be built from null.
    return value == nullptr ? std::string() : std::string(value);
}

std::string peer_file(const char* name) {
    std::ifstream in(peer_setting(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

}  // namespace varnik::test
