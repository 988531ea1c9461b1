/*
 * Checks sealing against stored vectors and opening against each reason for refusal, at a fixed
 * key and clock so that results repeat. Most envelopes come from sealed(), which also fixes the
 * nonce; tests then alter the bytes, the JSON around them, or the method, path and time given to
 * the opener. The tree and text openers are run on the same input and must agree, both on success
 * and on the error they name.
 */
#include "envelope.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wire {
namespace {

Bytes from_hex(const std::string& hex) {
    Bytes out;
    // Two digits make one byte; a lone last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

template <class A>
A array_from_hex(const std::string& hex) {
    const Bytes bytes = from_hex(hex);
    A out{};
    // The hex must not hold more bytes than A, since copy does not check the end of out; with
    // fewer, the rest stays zero.
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

nlohmann::json load_vectors() {
    // A file that cannot be opened reads as empty and parse throws on it, so the vector tests
    // cannot pass by looping over nothing.
    std::ifstream in(WIRE_TEST_VECTORS);
    return nlohmann::json::parse(in);
}

const EnvelopeKey kKey =
    array_from_hex<EnvelopeKey>("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
constexpr std::int64_t kNow = 1765800000;

// Fixed key and nonce make the result depend on the arguments alone. The defaults match the method
// and path most tests open with, so a test names only what it changes.
nlohmann::json sealed(std::string_view plain, std::uint32_t at = kNow,
                      std::string_view method = "POST", std::string_view path = "/api/v1/x") {
    const Nonce nonce = array_from_hex<Nonce>("0c0b0a090807060504030201");
    return {{"v", 1}, {"d", base64_encode(seal_bytes(kKey, method, path, plain, at, nonce))}};
}

TEST(Envelope, SealsFixedVectorsByteForByte) {
    for (const auto& v : load_vectors()) {
        const auto key = array_from_hex<EnvelopeKey>(v["key"]);
        const auto nonce = array_from_hex<Nonce>(v["nonce"]);
        const Bytes bytes =
            seal_bytes(key, v["method"].get<std::string>(), v["path"].get<std::string>(),
                       v["plain"].get<std::string>(), v["time"].get<std::uint32_t>(), nonce);
        EXPECT_EQ(base64_encode(bytes), v["sealed"].get<std::string>()) << v["path"];
    }
}

TEST(Envelope, OpensFixedVectors) {
    for (const auto& v : load_vectors()) {
        const auto key = array_from_hex<EnvelopeKey>(v["key"]);
        const nlohmann::json envelope{{"v", 1}, {"d", v["sealed"]}};
        // Opening 300 seconds before the seal time puts each vector on the far edge of the window,
        // so the forward limit is checked along with the content.
        const auto opened =
            open_envelope(key, v["method"].get<std::string>(), v["path"].get<std::string>(),
                          envelope, v["time"].get<std::int64_t>() - 300);
        ASSERT_TRUE(opened.ok()) << v["path"];
        // Compared as trees, so white space and member order in the plain text do not matter.
        EXPECT_EQ(opened.value(), nlohmann::json::parse(v["plain"].get<std::string>()));
    }
}

TEST(Envelope, AssociatedDataLayout) {
    EXPECT_EQ(associated_data("POST", "/api/v1/auth/login", 1765800000),
              "DV1|POST|/api/v1/auth/login|1765800000");
    // A time before 1970 is clamped; a plain conversion of -5 would wrap to 4294967291.
    EXPECT_EQ(seal_time_from_unix(-5), 0u);
}

TEST(Envelope, RoundTripWithFreshNonces) {
    const auto a = seal_envelope(kKey, "POST", "/api/v1/memos", R"({"text":"备忘"})", kNow);
    const auto b = seal_envelope(kKey, "POST", "/api/v1/memos", R"({"text":"备忘"})", kNow);
    ASSERT_TRUE(a.ok() && b.ok());
    // Key, path, text and time are all equal here, so only the nonce can make the two differ.
    EXPECT_NE(a.value()["d"], b.value()["d"]);
    const auto opened = open_envelope(kKey, "POST", "/api/v1/memos", a.value(), kNow);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.value()["text"], "备忘");
}

// Both limits are inclusive; the 301-second cases in RefusesEveryBrokenRule hold the other side of
// each edge.
TEST(Envelope, AcceptsTheEdgesOfTheTimeWindow) {
    EXPECT_TRUE(open_envelope(kKey, "POST", "/api/v1/x", sealed("{}", kNow - 300), kNow).ok());
    EXPECT_TRUE(open_envelope(kKey, "POST", "/api/v1/x", sealed("{}", kNow + 300), kNow).ok());
}

// method and path are what the opener is told, which may differ from what the envelope was sealed
// for.
struct Refusal {
    const char* name;
    nlohmann::json envelope;
    const char* method;
    const char* path;
    OpenError expected;
};

nlohmann::json with_d(const Bytes& bytes) { return {{"v", 1}, {"d", base64_encode(bytes)}}; }

// Dereferences without a check, so it must be given an envelope whose d is valid base64.
Bytes sealed_bytes_of(const nlohmann::json& envelope) {
    return *base64_decode_strict(envelope["d"].get<std::string>());
}

TEST(Envelope, RefusesEveryBrokenRule) {
    const nlohmann::json good = sealed(R"({"ok":true})");
    Bytes flipped = sealed_bytes_of(good);
    // Index 25 lies past the 19-byte header and before the tag, so the magic and time checks still
    // pass and only authentication can object.
    flipped[25] ^= 0x01;
    Bytes wrong_magic = sealed_bytes_of(good);
    wrong_magic[0] = 'X';
    Bytes wrong_version = sealed_bytes_of(good);
    wrong_version[2] = 0x02;
    const std::string good_d = good["d"];
    std::string unpadded = good_d;
    // The 11-byte plain text, 19-byte header and 16-byte tag make 46 bytes, one over a multiple of
    // three, so good_d ends in two pads. A plain text that needed no padding would leave this case
    // identical to the good one.
    while (!unpadded.empty() && unpadded.back() == '=') {
        unpadded.pop_back();
    }

    // Several cases pin the order of the checks as well as the rule. The 34 zero bytes are one
    // short of header plus tag (35) and also lack the magic, yet must report kTooShort. A missing
    // or non-string d counts as too short, not as bad encoding, and v must be an integer, so 1.0
    // is refused although it equals 1. The stale envelopes are otherwise sound, so only their time
    // can refuse them.
    const std::vector<Refusal> cases = {
        {"flipped cipher byte", with_d(flipped), "POST", "/api/v1/x", OpenError::kAuthentication},
        {"other method", good, "GET", "/api/v1/x", OpenError::kAuthentication},
        {"other path", good, "POST", "/api/v1/y", OpenError::kAuthentication},
        {"301 s old", sealed("{}", kNow - 301), "POST", "/api/v1/x", OpenError::kStale},
        {"301 s ahead", sealed("{}", kNow + 301), "POST", "/api/v1/x", OpenError::kStale},
        {"v is 1.0", {{"v", 1.0}, {"d", good_d}}, "POST", "/api/v1/x", OpenError::kVersion},
        {"v is text", {{"v", "1"}, {"d", good_d}}, "POST", "/api/v1/x", OpenError::kVersion},
        {"v is 2", {{"v", 2}, {"d", good_d}}, "POST", "/api/v1/x", OpenError::kVersion},
        {"v missing", {{"d", good_d}}, "POST", "/api/v1/x", OpenError::kVersion},
        {"not an object", nlohmann::json::array(), "POST", "/api/v1/x", OpenError::kVersion},
        {"d missing", {{"v", 1}}, "POST", "/api/v1/x", OpenError::kTooShort},
        {"d not text", {{"v", 1}, {"d", 5}}, "POST", "/api/v1/x", OpenError::kTooShort},
        {"unpadded base64", {{"v", 1}, {"d", unpadded}}, "POST", "/api/v1/x", OpenError::kEncoding},
        {"line break in base64",
         {{"v", 1}, {"d", good_d + "\n"}},
         "POST",
         "/api/v1/x",
         OpenError::kEncoding},
        {"34 bytes", with_d(Bytes(34, 0)), "POST", "/api/v1/x", OpenError::kTooShort},
        {"wrong magic", with_d(wrong_magic), "POST", "/api/v1/x", OpenError::kMagic},
        {"wrong version", with_d(wrong_version), "POST", "/api/v1/x", OpenError::kMagic},
        {"plain not JSON", sealed("not json"), "POST", "/api/v1/x", OpenError::kNotJson},
    };
    for (const auto& c : cases) {
        const auto opened = open_envelope(kKey, c.method, c.path, c.envelope, kNow);
        ASSERT_FALSE(opened.ok()) << c.name;
        EXPECT_EQ(opened.error(), c.expected) << c.name;
        // dump() writes d before v and turns the line break into an escape, so the text opener
        // meets the same fault in JSON form and must name the same reason.
        const auto from_text = open_envelope_text(kKey, c.method, c.path, c.envelope.dump(), kNow);
        ASSERT_FALSE(from_text.ok()) << c.name;
        EXPECT_EQ(from_text.error(), c.expected) << c.name;
    }
}

// The envelope's text is read by hand in its usual form and by the general
// parser otherwise: every form must come out as a tree of it would.
TEST(Envelope, OpensEveryTextFormAsItsTreeWould) {
    const std::string d = sealed(R"({"ok":true,"n":1})")["d"];
    const std::string escaped_d = "\\u00" + std::to_string(static_cast<int>(d[0]) / 16) +
                                  "0123456789abcdef"[d[0] % 16] + d.substr(1);
    // Covers both member orders, white space, escapes, repeated and extra members, other spellings
    // of the number, broken syntax and a byte-order mark. For a repeated member the tree keeps the
    // last value, so v as 2 then 1 opens. The piece with \0 is given its length, 4, because a
    // plain literal would end at the NUL.
    const std::string texts[] = {
        R"({"v":1,"d":")" + d + R"("})",
        R"({"d":")" + d + R"(","v":1})",
        " \t\r\n{ \"v\" : 1 ,\n \"d\" :\t\"" + d + "\" }\n ",
        R"({"v":1,"d":")" + escaped_d + R"("})",
        R"({"v":1,"d":")" + d.substr(0, 4) + R"(\/"})",
        R"({"v":1,"v":1,"d":")" + d + R"("})",
        R"({"v":2,"v":1,"d":")" + d + R"("})",
        R"({"v":1,"d":")" + d + R"(","x":[1,{}]})",
        R"({"v":1,"d":"","d":")" + d + R"("})",
        R"({"v":10,"d":")" + d + R"("})",
        R"({"v":1.0,"d":")" + d + R"("})",
        R"({"v":1e0,"d":")" + d + R"("})",
        R"({"v":1,"d":")" + d + R"("} x)",
        R"({"v":1,"d":")" + d + R"(")",
        R"({"v":1,"d":")" + d + R"(",})",
        R"({"v":1 "d":")" + d + R"("})",
        R"({"v":1,"d":")" + d + std::string("\"}\0x", 4),
        "\xEF\xBB\xBF{\"v\":1,\"d\":\"" + d + "\"}",
        R"({"v":1,"d":")" + d.substr(0, d.size() - 4) + "\n" + d.substr(d.size() - 4) + R"("})",
        R"([1,")" + d + R"("])",
        "",
        "{",
    };
    for (const auto& text : texts) {
        const auto tree = nlohmann::json::parse(text, nullptr, false);
        // Text that is not JSON is stood in for by null, a non-object, which gives the kVersion
        // that the text opener must report.
        const auto expected = open_envelope(kKey, "POST", "/api/v1/x",
                                            tree.is_discarded() ? nlohmann::json() : tree, kNow);
        const auto opened = open_envelope_text(kKey, "POST", "/api/v1/x", text, kNow);
        ASSERT_EQ(opened.ok(), expected.ok()) << text;
        if (expected.ok()) {
            EXPECT_EQ(opened.value().json.tree(), expected.value()) << text;
            // The sealed content has ok set to true, so whichever way the envelope was read, a
            // successful opening must report the flag.
            EXPECT_TRUE(opened.value().facts.flag) << text;
        } else {
            EXPECT_EQ(opened.error(), expected.error()) << text;
        }
    }
}

TEST(Envelope, SealsTheSameEnvelopeAsText) {
    const auto text = seal_envelope_text(kKey, "PUT", "/api/v1/memos/3", R"({"t":"备忘"})", kNow);
    ASSERT_TRUE(text.ok());
    const auto tree = nlohmann::json::parse(text.value());
    EXPECT_EQ(tree.size(), 2U);
    EXPECT_EQ(tree.at("v"), 1);
    const auto opened = open_envelope_text(kKey, "PUT", "/api/v1/memos/3", text.value(), kNow);
    ASSERT_TRUE(opened.ok());
    // Compared as text, not as a tree: the content must come back byte for byte, with 备忘 neither
    // escaped nor printed anew.
    EXPECT_EQ(opened.value().json.text, R"({"t":"备忘"})");
}

}  // namespace
}  // namespace wire
