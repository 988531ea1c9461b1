/*
 * Tests the sealed envelope around requests and answers, first by calling http::open_request
 * directly and then through a running backend. An envelope is bound to its method, path and time,
 * and a request that does not open is refused with the one message kUnreadableRequest. The backend
 * tests share a single instance, so state such as log lines carries over between them. A last test
 * covers cutting search text by characters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "http/api.h"
#include "http/envelope_gate.h"
#include "test_backend.h"

namespace {

// Fills a fixed-size byte array from hex text, two digits per byte: i = 1 reads the characters at
// 2 and 3. The length comes from the array type, so surplus text is ignored, while text that ends
// too early makes substr or stoi throw.
template <class A>
A from_hex(const std::string& hex) {
    A out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    return out;
}

TEST(EnvelopeGate, OpensTheSharedVectorsAtTheirSealTime) {
    std::ifstream in(WIRE_TEST_VECTORS);
    const auto vectors = nlohmann::json::parse(in);
    for (const auto& v : vectors) {
        const auto key = from_hex<wire::EnvelopeKey>(v["key"]);
        const nlohmann::json envelope = {{"v", 1}, {"d", v["sealed"]}};
        const auto opened = http::open_request(key, v["method"], v["path"], envelope.dump(),
                                               v["time"].get<std::int64_t>());
        const auto plain = nlohmann::json::parse(v["plain"].get<std::string>());
        // Only an object is accepted as a request body, so success is expected just for those
        // vectors. The two refusals below hold for the others as well.
        if (plain.is_object()) {
            ASSERT_TRUE(opened) << v["path"];
            EXPECT_EQ(opened.value(), plain);
        }
        // A vector is bound to its method, path and time.
        EXPECT_FALSE(http::open_request(key, v["method"], "/api/v1/other", envelope.dump(),
                                        v["time"].get<std::int64_t>()));
        // The same envelope read 301 later than its seal time is already too old.
        EXPECT_FALSE(http::open_request(key, v["method"], v["path"], envelope.dump(),
                                        v["time"].get<std::int64_t>() + 301));
    }
}

TEST(EnvelopeGate, RefusesWhatIsNotAnEnvelopeOfAnObject) {
    wire::EnvelopeKey key{};
    const std::int64_t now = 1800000000;
    // This list is sealed correctly for the same key, path and time, so its refusal can only come
    // from the content not being an object.
    const auto sealed_list = wire::seal_envelope(key, "POST", "/api/v1/x", "[1,2]", now);
    ASSERT_TRUE(sealed_list);
    for (const std::string& body :
         {std::string(""), std::string("{}"), std::string("null"),
          std::string(R"({"v":1,"d":"RFYB"})"), std::string(R"({"v":1.0,"d":""})"),
          sealed_list.value().dump()}) {
        const auto opened = http::open_request(key, "POST", "/api/v1/x", body, now);
        ASSERT_FALSE(opened) << body;
        EXPECT_EQ(opened.error(), http::kUnreadableRequest);
    }
}

// Starts one backend for the whole suite instead of one per test. Tests must not assume a fresh
// state, and each takes its own client from the shared instance.
class EnvelopeOverTls : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { backend = new testing_support::TestBackend(); }
    static void TearDownTestSuite() { delete backend; }
    static testing_support::TestBackend* backend;
};
testing_support::TestBackend* EnvelopeOverTls::backend = nullptr;

TEST_F(EnvelopeOverTls, TamperedOrMisdirectedRequestsAreRefusedWith400) {
    auto client = backend->client();
    const nlohmann::json body = {{"username", "staff"}, {"password", "demo1234"}};
    auto sealed = wire::seal_envelope(backend->key(), "POST", "/api/v1/auth/login", body.dump(),
                                      backend->now());
    ASSERT_TRUE(sealed);
    auto d = sealed.value()["d"].get<std::string>();
    // Picks a replacement that always differs from the current character, so the text is certain
    // to change whatever the seal produced.
    d[30] = d[30] == 'A' ? 'B' : 'A';
    const nlohmann::json flipped = {{"v", 1}, {"d", d}};

    // Five ways to go wrong: an altered seal, a body with no envelope, text that is not JSON, an
    // envelope sealed for one path and sent to another, and one that is 301 old.
    const std::vector<testing_support::ApiAnswer> answers = {
        client.post_raw("/auth/login", flipped.dump(), ""),
        client.post_raw("/auth/login", body.dump(), ""),
        client.post_raw("/auth/login", "not json", ""),
        client.post_sealed_for("/auth/me", "/auth/login", body, "", backend->now()),
        client.post_sealed_for("/auth/login", "/auth/login", body, "", backend->now() - 301),
    };
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.status, 400);
        // Asserted before the body is read, because the checks below need an answer that could be
        // opened.
        ASSERT_TRUE(answer.opened) << "refusals are sealed too";
        EXPECT_FALSE(answer.body["ok"].get<bool>());
        EXPECT_EQ(answer.message(), http::kUnreadableRequest);
    }
    // The counterpart to the 301 case above: 290 old is still accepted, so the limit lies between
    // the two.
    EXPECT_TRUE(
        client.post_sealed_for("/auth/login", "/auth/login", body, "", backend->now() - 290).ok());
}

// Nesting far past any real body, behind forms that make the fast check give
// up first: each is refused before a handler runs, and the server stays up.
TEST_F(EnvelopeOverTls, DeepBodiesAreRefusedWhateverComesBeforeTheNesting) {
    auto client = backend->client();
    const std::size_t levels = 100000;
    const std::string deep = std::string(levels, '[') + std::string(levels, ']');
    // The first form puts 2^64 in front of the nesting, one more than an unsigned 64-bit integer
    // can hold. The second starts with a UTF-8 byte order mark, and the third has nothing special
    // before the brackets.
    const std::string plains[] = {
        R"({"username":"staff","n":18446744073709551616,"x":)" + deep + "}",
        "\xEF\xBB\xBF{\"x\":" + deep + "}",
        R"({"x":)" + deep + "}",
    };
    for (const auto& plain : plains) {
        // The seal itself is valid, so the nested text does reach the check on the opened content.
        auto sealed = wire::seal_envelope(backend->key(), "POST", "/api/v1/auth/login", plain,
                                          backend->now());
        ASSERT_TRUE(sealed);
        const auto answer = client.post_raw("/auth/login", sealed.value().dump(), "");
        EXPECT_EQ(answer.status, 400) << plain.substr(0, 40);
        EXPECT_EQ(answer.message(), http::kUnreadableRequest);
    }
    // Here the sealed content is harmless and the nesting sits in an extra member of the outer
    // envelope, which is parsed before anything is opened.
    const auto d =
        wire::seal_envelope(backend->key(), "POST", "/api/v1/auth/login", "{}", backend->now())
            .value()["d"]
            .get<std::string>();
    const auto deep_envelope =
        client.post_raw("/auth/login", R"({"v":1,"d":")" + d + R"(","x":)" + deep + "}", "");
    EXPECT_EQ(deep_envelope.status, 400);
    // A normal login after all this shows that the server still answers.
    EXPECT_FALSE(backend->login("staff").empty());
}

TEST_F(EnvelopeOverTls, EveryAnswerIsSealedForItsOwnPath) {
    auto client = backend->client();
    const auto unknown = client.get("/no/such/endpoint");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_TRUE(unknown.opened);
    EXPECT_FALSE(unknown.body["ok"].get<bool>());
    EXPECT_EQ(unknown.raw.find("ok"), std::string::npos) << "nothing readable on the wire";
    const auto sealed = nlohmann::json::parse(unknown.raw);
    // The outer JSON has exactly two members, so no readable field can travel beside the sealed
    // part.
    EXPECT_EQ(sealed.size(), 2u);
    EXPECT_EQ(sealed["v"], 1);
}

TEST_F(EnvelopeOverTls, LogsOneLinePerRequestWithoutSecrets) {
    auto client = backend->client();
    const std::string token = backend->login("staff");
    ASSERT_FALSE(token.empty());
    client.get("/auth/me", {}, token);
    // Plants a recognisable PIN in a request so that the loop below can search the log for it.
    client.post("/auth/desktop-lock/verify", {{"pin", "97531"}}, token);
    bool saw_me = false;
    // The backend is shared, so this also goes over lines logged for earlier tests in the suite.
    for (const auto& line : backend->log_lines()) {
        EXPECT_EQ(line.find(token), std::string::npos);
        EXPECT_EQ(line.find("demo1234"), std::string::npos);
        EXPECT_EQ(line.find("97531"), std::string::npos);
        EXPECT_EQ(line.find("test-device-1"), std::string::npos) << line;
        // A line starts with method, full path and status and ends with the duration. The flag
        // makes sure the expected line was seen, since the searches above would also pass on an
        // empty log.
        if (line.starts_with("GET /api/v1/auth/me 200 ")) {
            saw_me = true;
            EXPECT_TRUE(line.ends_with("ms"));
        }
    }
    EXPECT_TRUE(saw_me);
}

}  // namespace

// The limit counts characters: each of these Chinese characters takes three bytes in UTF-8, so a
// limit of 2 keeps six bytes of the first text. Text shorter than the limit comes back whole.
TEST(SearchText, CutsAtCharactersNotBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"临沂到石家庄", "临沂"}, {"ab临沂", "ab"}, {"a", "a"}, {"", ""}};
    for (const auto& [text, cut] : cases) {
        EXPECT_EQ(http::first_chars(text, 2), cut) << text;
    }
    EXPECT_EQ(http::first_chars(std::string(40, 'x'), 32).size(), 32u);
}
