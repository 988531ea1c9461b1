/*
 * Checks that TokenProtector turns a token into text and back, and that damaged text, foreign text
 * and missing keys lead to fixed errors. FakeKeys is its key source: the tests change the current
 * tag or erase a key, and the same protector works with the change on its next call.
 */
#include "core/token_protector.h"

#include <gtest/gtest.h>

#include <map>

namespace varnik {
namespace {

class FakeKeys : public TokenKeySource {
  public:
    std::optional<std::pair<char, SecretKey>> current_key() override {
        if (!keys.count(current)) {
            return std::nullopt;
        }
        return std::pair{current, keys[current]};
    }
    std::optional<SecretKey> key_for(char tag) override {
        if (!keys.count(tag)) {
            return std::nullopt;
        }
        return keys[tag];
    }

    // Tag of the key that protect seals with; it becomes the first character of the text, as in
    // "s1.".
    char current = 's';
    std::map<char, SecretKey> keys{{'s', SecretKey{1}}, {'f', SecretKey{2}}};
};

TEST(TokenProtector, RoundTripsUnderTheKeyItWasSealedWith) {
    FakeKeys keys;
    TokenProtector protector(keys);
    const auto from_service = protector.protect("tok-会话");
    // Switching the key must not cut off older texts: from_service, sealed under 's', still opens
    // below.
    keys.current = 'f';
    const auto from_file = protector.protect("tok-会话");
    ASSERT_TRUE(from_service.ok() && from_file.ok());
    EXPECT_EQ(from_service.value().substr(0, 3), "s1.");
    EXPECT_EQ(from_file.value().substr(0, 3), "f1.");
    EXPECT_EQ(from_service.value().find("tok"), std::string::npos);
    EXPECT_NE(protector.protect("tok-会话").value(), from_file.value()) << "fresh nonce";

    EXPECT_EQ(protector.unprotect(from_service.value()).value(), "tok-会话");
    EXPECT_EQ(protector.unprotect(from_file.value()).value(), "tok-会话");
    EXPECT_EQ(protector.unprotect(protector.protect("").value()).value(), "");
}

TEST(TokenProtector, RefusesWhatItCannotOpen) {
    FakeKeys keys;
    TokenProtector protector(keys);
    const std::string sealed = protector.protect("tok").value();
    std::string flipped = sealed;
    // Position 10 lies behind the three-character prefix, so the sealed data is hit, and the swap
    // differs from whatever character was there.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    std::string other_source = sealed;
    // The 'f' key exists, so this refusal cannot come from a missing key.
    other_source[0] = 'f';

    for (const std::string& text :
         {std::string(), std::string("tok"), std::string("s1."),
          std::string("s2.") + sealed.substr(3), std::string("x1.") + sealed.substr(3), flipped,
          other_source, sealed + "=", sealed.substr(0, 3) + "AAAA"}) {
        const auto opened = protector.unprotect(text);
        ASSERT_FALSE(opened.ok()) << text;
        EXPECT_EQ(opened.error(), "0:登录凭证无法读取");
    }

    // current is still 's', so with that key gone both directions fail, each with its own error.
    keys.keys.erase('s');
    EXPECT_FALSE(protector.unprotect(sealed).ok());
    EXPECT_EQ(protector.protect("tok").error(), "0:无法保护登录凭证");
}

}  // namespace
}  // namespace varnik
