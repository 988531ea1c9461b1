/*
 * Seals tokens and raw bytes through the real DPAPI calls and a real key file in the temporary
 * folder. A TokenProtector asks a DpapiTokenKeys for its key, and that key lives in a file which
 * the tests reuse, inspect or spoil beforehand.
 */
#include "token_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace varnik {
namespace {

// Only names the folder and clears what an earlier run left; nothing is created here, so the first
// test also covers a data folder that does not exist yet.
std::filesystem::path fresh_folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(DpapiTokenKeys, RoundTripsAndKeepsTheTokenAndKeyUnreadable) {
    const auto folder = fresh_folder("varnik-token-keys");
    const std::string token = "session-token-0123456789abcdef";
    std::string sealed;
    {
        // Both objects end with this block, so the second pair has only the file to get the key
        // from.
        DpapiTokenKeys keys(folder);
        TokenProtector protector(keys);
        const auto protected_token = protector.protect(token);
        ASSERT_TRUE(protected_token.ok());
        sealed = protected_token.value();
        EXPECT_EQ(sealed.find(token), std::string::npos);
    }
    // A later run of the program opens it with the key kept on disk.
    DpapiTokenKeys keys(folder);
    TokenProtector protector(keys);
    const auto opened = protector.unprotect(sealed);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.value(), token);

    std::ifstream in(folder / "token-key", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_GT(file.size(), 32U) << "the key is stored under DPAPI, not as its 32 bytes";

    auto altered = sealed;
    // The last character must really change: an 'A' becomes 'B', anything else becomes 'A'.
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(protector.unprotect(altered).ok());
    EXPECT_FALSE(protector.unprotect("x1." + sealed.substr(3)).ok());
}

TEST(DpapiTokenKeys, AKeyFileThatIsNotUnderThisUsersDpapiIsReplaced) {
    const auto folder = fresh_folder("varnik-token-keys-foreign");
    std::filesystem::create_directories(folder);
    // Has the length of a real key but is no DPAPI blob, so it must be replaced and not used as it
    // stands. The temporary stream closes at the end of the statement, before the key is read.
    std::ofstream(folder / "token-key", std::ios::binary) << std::string(32, 'k');
    DpapiTokenKeys keys(folder);
    TokenProtector protector(keys);
    const auto sealed = protector.protect("t");
    ASSERT_TRUE(sealed.ok());
    EXPECT_EQ(protector.unprotect(sealed.value()).value(), "t");
}

TEST(Dpapi, ProtectedBytesRoundTripAndDifferFromThePlainText) {
    const std::string plain = "令牌 secret";
    const auto sealed = dpapi_protect(plain);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(sealed->find(plain), std::string::npos);
    EXPECT_EQ(dpapi_unprotect(*sealed), plain);
    EXPECT_FALSE(dpapi_unprotect("not protected").has_value());
}

}  // namespace
}  // namespace varnik
