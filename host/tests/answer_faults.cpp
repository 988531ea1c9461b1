/*
 * Builds a table of scripted server answers, each with the text the client must end up with. A
 * script takes the raw request and returns the bytes to send and whether the connection is then
 * closed, reset or left stalled. Sealed answers depend on the request's method and path, so they
 * are made when the request arrives. An answer that breaks off before its headers end gives the
 * network failure; after that the status picks the text.
 */
#include "answer_faults.h"

#include <nlohmann/json.hpp>

#include "base64.h"
#include "envelope.h"
#include "tls_test_server.h"

namespace varnik::test {
namespace {

using Then = Scripted::Then;

std::string api_path(const RawRequest& request) {
    // Seals name the path without its query: "/a?page=1" gives "/a". Without a '?', find returns
    // npos and the whole target is kept.
    return request.target.substr(0, request.target.find('?'));
}

std::string sealed(const RawRequest& request, const std::string& plain) {
    return test::sealed_answer(request.method, api_path(request), plain, test::unix_now());
}

}  // namespace

Scripted close_after(std::string bytes) { return {std::move(bytes), Then::kClose}; }

std::vector<FaultCase> answer_faults() {
    // Promises 400 bytes for a body that is cut in the middle, so the close comes before the
    // length is reached.
    const std::string envelope_head = "HTTP/1.1 200 X\r\nContent-Length: 400\r\n\r\n";
    return {
        {"closed before any answer", [](auto&) { return close_after(""); }, kNetworkFailure},
        {"reset before any answer",
         [](auto&) {
             return Scripted{"", Then::kReset};
         },
         kNetworkFailure},
        {"silent until the time limit",
         [](auto&) {
             // The connection isn't closed, so the client's own time limit has to end the call.
             return Scripted{"", Then::kStall};
         },
         kNetworkFailure},
        {"cut inside the status line", [](auto&) { return close_after("HTTP/1.1 20"); },
         kNetworkFailure},
        {"cut inside the headers",
         [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Len"); }, kNetworkFailure},
        {"headers never ended",
         [](auto&) {
             // The status line is complete, but the blank line that ends the headers never comes,
             // so the status does not count yet.
             return Scripted{"HTTP/1.1 200 X\r\nA: b\r\n", Then::kStall};
         },
         kNetworkFailure},
        // Once the status is known, a body that cannot be read is an empty object.
        {"401 cut after one byte of the body",
         [](auto&) { return close_after("HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{"); },
         "401:登录已失效，请重新登录"},
        {"401 body stalled",
         [](auto&) {
             // One of the 50 promised bytes arrives. The status alone decides the text, so the
             // client needs no body to give it.
             return Scripted{"HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{", Then::kStall};
         },
         "401:登录已失效，请重新登录"},
        {"401 body reset",
         [](auto&) {
             return Scripted{"HTTP/1.1 401 X\r\nContent-Length: 50\r\n\r\n{\"ok\"", Then::kReset};
         },
         "401:登录已失效，请重新登录"},
        {"200 cut after one byte of the body",
         [](auto&) { return close_after("HTTP/1.1 200 X\r\nContent-Length: 50\r\n\r\n{"); },
         "200:请求失败（200）"},
        {"200 sealed answer cut in the middle",
         [envelope_head](const RawRequest& r) {
             const std::string body = sealed(r, R"({"ok":true})");
             // Half an envelope is not valid JSON either, so the case fails both by its length and
             // by its content.
             return close_after(envelope_head + body.substr(0, body.size() / 2));
         },
         "200:请求失败（200）"},
        {"200 sealed answer cut one byte short",
         [](const RawRequest& r) {
             const std::string body = sealed(r, R"({"ok":true})");
             // The envelope is whole and would open; only the length, one byte too high, shows
             // that the answer was cut. The client must not accept it on its content alone.
             return close_after("HTTP/1.1 200 X\r\nContent-Length: " +
                                std::to_string(body.size() + 1) + "\r\n\r\n" + body);
         },
         "200:请求失败（200）"},
        {"200 chunked answer cut",
         [](auto&) {
             // The chunk is full, five bytes for a size of 5, but the final chunk of size 0 is
             // missing.
             return close_after("HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"ok\"");
         },
         "200:请求失败（200）"},
        {"answer larger than the limit",
         [](const RawRequest& r) {
             // JSON allows leading spaces, so this answer would open if it were read whole. The
             // padding alone uses up the 4096 bytes and the envelope goes over them.
             const std::string padding(kFaultAnswerLimit, ' ');
             return close_after(http_answer(200, padding + sealed(r, R"({"ok":true})")));
         },
         "200:请求失败（200）"},
        {"401 larger than the limit",
         [](auto&) {
             // 4097 bytes, one past the limit.
             return close_after(http_answer(401, std::string(kFaultAnswerLimit + 1, 'x')));
         },
         "401:登录已失效，请重新登录"},
        {"chunked answer larger than the limit",
         [](auto&) {
             std::string chunks;
             // Chunk sizes are hexadecimal: 800 is 2048 bytes, so two chunks just reach the limit
             // of 4096 and the third passes it. No length is announced, so the client has to count
             // while it reads.
             for (int i = 0; i < 3; ++i) {
                 chunks += "800\r\n" + std::string(0x800, 'x') + "\r\n";
             }
             return close_after("HTTP/1.1 401 X\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks +
                                "0\r\n\r\n");
         },
         "401:登录已失效，请重新登录"},
        {"body not JSON", [](auto&) { return close_after(http_answer(200, "ok")); },
         "200:请求失败（200）"},
        {"500 with an HTML page",
         [](auto&) {
             return close_after(http_answer(500, "<html><body>Internal error</body></html>",
                                            "Content-Type: text/html\r\n"));
         },
         "500:请求失败（500）"},
        {"sealed with another key",
         [](const RawRequest& r) {
             wire::EnvelopeKey other = test::kTestKey;
             // One flipped bit makes another key; the envelope stays well formed and fails only
             // when it is opened.
             other[0] ^= 1;
             wire::Nonce nonce{};
             const auto bytes =
                 wire::seal_bytes(other, r.method, api_path(r), R"({"ok":true})",
                                  wire::seal_time_from_unix(test::unix_now()), nonce);
             // Put together by hand, because sealed_answer takes no key.
             const std::string body =
                 nlohmann::json{{"v", 1}, {"d", wire::base64_encode(bytes)}}.dump();
             return close_after(http_answer(200, body));
         },
         "200:请求失败（200）"},
        {"sealed for another path",
         [](const RawRequest& r) {
             // Key, method and time are right; only the path differs from the one asked for.
             return close_after(
                 http_answer(200, test::sealed_answer(r.method, "/api/v1/auth/other",
                                                      R"({"ok":true})", test::unix_now())));
         },
         "200:请求失败（200）"},
        {"redirect to http",
         [](auto&) {
             // A status does arrive here, yet the text is the network failure: what counts is the
             // final answer, and the redirect leads to none.
             return close_after(
                 http_answer(307, "", "Location: http://127.0.0.1:1/api/v1/auth/me\r\n"));
         },
         kNetworkFailure},
        {"a sound answer still works",
         [](const RawRequest& r) {
             // The control case: it shows that the others fail through their fault and not through
             // the sealing helpers.
             return close_after(http_answer(200, sealed(r, R"({"ok":true})")));
         },
         ""},
    };
}

}  // namespace varnik::test
