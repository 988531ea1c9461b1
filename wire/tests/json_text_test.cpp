/*
 * These tests pin down which JSON texts check_json_text and parse_json accept, and what the first
 * reports and hands back. Tables pair a text with its expected verdict, and each loop gives
 * check_json_text a fresh copy because it takes the text by reference and may rewrite it. The
 * general parser, nlohmann::json, serves as the reference for validity and content, while
 * kJsonMaxDepth sets the extra bound on nesting.
 */
#include "json_text.h"

#include <gtest/gtest.h>

namespace wire {
namespace {

// One text and its expected outcome; is_object and ok are compared only when valid is true, so
// rejected rows just carry false.
struct Form {
    std::string text;
    bool valid;
    bool is_object;
    // True only if the top-level member "ok" ends up as the literal true: 1 and "true" do not
    // count, nor does a nested "ok", and the last duplicate wins.
    bool ok;
};

// The innermost pair is an empty array, so the depth equals levels: nested(2) gives "[[]]".
std::string nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// The rule is the general parser's, nesting bounded; the fast checker decides
// the usual forms and leaves the rest to it.
TEST(JsonText, AcceptsWhatTheGeneralParserAcceptsUpToTheNestingLimit) {
    const Form forms[] = {
        {R"({"ok":true,"items":[{"n":"张三","w":12.5,"x":null}]})", true, true, true},
        {R"({"ok":false})", true, true, false},
        {R"({"ok":"true"})", true, true, false},
        {R"({"ok":1})", true, true, false},
        {R"({"ok":true,"ok":false})", true, true, false},
        {R"({"ok":false,"ok":true})", true, true, true},
        {R"({"o\u006b":true})", true, true, true},
        {R"({"data":{"ok":true}})", true, true, false},
        {R"([{"ok":true}])", true, false, false},
        {R"("text")", true, false, false},
        {" \t\r\n1 \n", true, false, false},
        {R"({"a":-0,"b":1E+2,"c":-1e-400,"d":"\ud83d\ude00\/"})", true, true, false},
        {"\xEF\xBB\xBF{\"ok\":true}", true, true, true},
        {R"({"ok":true,"big":123456789012345678901234567890})", true, true, true},
        {R"({"ok":true,"big":18446744073709551616})", true, true, true},
        {std::string("{\"ok\":true}\0tail", 16), true, true, true},
        {nested(kJsonMaxDepth), true, false, false},
        {"", false, false, false},
        {"\xEF\xBB\xBF", false, false, false},
        {"{\"ok\":true", false, false, false},
        {R"({"ok":true,})", false, false, false},
        {R"({"ok":tru})", false, false, false},
        {R"({"n":01})", false, false, false},
        {R"({"n":1.})", false, false, false},
        {R"({"n":1e400})", false, false, false},
        {R"({"s":"\ud800"})", false, false, false},
        {R"({"s":"\udc00"})", false, false, false},
        {R"({"s":"\x"})", false, false, false},
        {"{\"s\":\"\x01\"}", false, false, false},
        {"{\"s\":\"\xC0\x80\"}", false, false, false},
        {"{\"s\":\"\xED\xA0\x80\"}", false, false, false},
        {"{\"s\":\"\xE5\xBC\"}", false, false, false},
        {"{} {}", false, false, false},
        {"{'ok':true}", false, false, false},
        {"/* c */ {}", false, false, false},
    };
    for (const auto& form : forms) {
        std::string text = form.text;
        JsonFacts facts;
        const bool valid = check_json_text(text, "ok", facts);
        const std::string name = form.text.substr(0, 60);
        // A wrong verdict ends the whole test here, since the facts checked below would mean
        // nothing.
        ASSERT_EQ(valid, form.valid) << name;
        // Holds because no row nests beyond kJsonMaxDepth, the one point where the two verdicts
        // may differ.
        EXPECT_EQ(valid, nlohmann::json::accept(form.text)) << name;
        if (!valid) {
            continue;
        }
        EXPECT_EQ(facts.is_object, form.is_object) << name;
        EXPECT_EQ(facts.flag, form.ok) << name;
        // What is handed on is plain JSON with the same content.
        EXPECT_EQ(text.find('\0'), std::string::npos) << name;
        // The parse comparison below cannot notice a leftover mark, because the general parser
        // skips it; likewise it stops at a NUL, hence the byte searches.
        EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << name;
        EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(form.text)) << name;
    }
}

// Deeper than any answer; printing such a tree again would exhaust the stack.
TEST(JsonText, RefusesNestingDeeperThanTheLimit) {
    // The first value is the nearest depth that must fail; the explicit size_t keeps both list
    // elements of one type, as deduction requires.
    for (const std::size_t levels : {kJsonMaxDepth + 1, std::size_t{100000}}) {
        std::string text = nested(levels);
        JsonFacts facts;
        EXPECT_FALSE(check_json_text(text, "ok", facts)) << levels;
    }
}

// Forms the fast checker gives up on for a reason of their own, ahead of a
// nesting that would crash the printer: the bound holds all the same.
TEST(JsonText, RefusesDeepNestingWhateverElseTheTextHolds) {
    const std::string deep = nested(100000);
    // An enclosing array or object adds a level, so kJsonMaxDepth inside one fails and
    // kJsonMaxDepth - 1 passes. A byte order mark adds none, nor do braces within a string.
    const std::pair<std::string, bool> forms[] = {
        {"[18446744073709551616," + deep + "]", false},
        {R"({"big":123456789012345678901234567890,"x":)" + deep + "}", false},
        {"\xEF\xBB\xBF" + deep, false},
        {"\xEF\xBB\xBF[18446744073709551616," + nested(kJsonMaxDepth) + "]", false},
        {"[18446744073709551616," + nested(kJsonMaxDepth - 1) + "]", true},
        {"\xEF\xBB\xBF" + nested(kJsonMaxDepth), true},
        {R"(["[[[[",18446744073709551616,")" + std::string(2000, '{') + R"("])", true},
    };
    for (const auto& [form, valid] : forms) {
        std::string text = form;
        JsonFacts facts;
        EXPECT_EQ(check_json_text(text, "ok", facts), valid) << form.substr(0, 60);
    }
}

// Brackets in strings must not shift the count, in either direction. An escaped quote keeps the
// string open, whereas "\\" closes it, so the brackets that follow count again.
TEST(JsonText, ParsesOnlyWithinTheNestingBound) {
    const std::pair<std::string, bool> forms[] = {
        {nested(kJsonMaxDepth), true},
        {nested(kJsonMaxDepth + 1), false},
        {"[18446744073709551616," + nested(200000) + "]", false},
        {R"({"a":"]]]]","b":)" + nested(kJsonMaxDepth - 1) + "}", true},
        {R"({"a":"\"[[[[","b":)" + nested(kJsonMaxDepth - 1) + "}", true},
        {R"({"a":"\\","b":)" + nested(kJsonMaxDepth) + "}", false},
        {R"({"a":"\\","b":)" + nested(kJsonMaxDepth - 1) + "}", true},
        {"[1,]", false},
    };
    for (const auto& [form, valid] : forms) {
        // Refusal shows up as a discarded value, for bad syntax and excess depth alike.
        EXPECT_EQ(!parse_json(form).is_discarded(), valid) << form.substr(0, 60);
    }
}

TEST(JsonText, LeavesTheUsualFormUntouched) {
    const std::string original = R"({ "ok" : true, "z": [1, 2.50, "\u4e2d"], "a": {} })";
    std::string text = original;
    JsonFacts facts;
    ASSERT_TRUE(check_json_text(text, "ok", facts));
    EXPECT_EQ(text, original);
}

}  // namespace
}  // namespace wire
