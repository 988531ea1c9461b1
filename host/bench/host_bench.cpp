// Envelope throughput and the cost of the host's request code over a plain
// keep-alive libcurl request to the same loopback HTTPS server.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/backend_request.h"
#include "tls_test_server.h"

namespace varnik {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void envelope_throughput(std::size_t size) {
    // A JSON text of exactly `size` bytes.
    const std::string plain = "\"" + std::string(size - 2, 'x') + "\"";
    const std::int64_t now = test::unix_now();
    std::size_t rounds = 0;
    const auto start = Clock::now();
    while (seconds_since(start) < 1.0) {
        const auto sealed =
            wire::seal_envelope(test::kTestKey, "POST", "/api/v1/bench", plain, now);
        const auto opened =
            wire::open_envelope(test::kTestKey, "POST", "/api/v1/bench", sealed.value(), now);
        if (!opened.ok()) {
            std::printf("envelope did not open\n");
            return;
        }
        ++rounds;
    }
    const double elapsed = seconds_since(start);
    std::printf("envelope seal+open %6zu B: %8.1f MB/s (%zu rounds)\n", size,
                static_cast<double>(rounds * size) / elapsed / 1e6, rounds);
}

double median_us(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2] * 1e6;
}

// Alternates the two calls so that load from elsewhere hits both alike.
template <class A, class B>
std::pair<std::vector<double>, std::vector<double>> time_alternately(int count, A first, B second) {
    for (int i = 0; i < 50; ++i) {
        first(), second();  // warm-up, opens the connections
    }
    std::vector<double> a, b;
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        first();
        a.push_back(seconds_since(start));
        start = Clock::now();
        second();
        b.push_back(seconds_since(start));
    }
    return {a, b};
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void api_call_round_trip() {
    test::TlsTestServer server;
    server.respond([](const httplib::Request& request, httplib::Response& response) {
        response.set_content(test::sealed_answer(request.method, request.path,
                                                 R"({"ok":true,"badge":3})", test::unix_now()),
                             "application/json");
    });
    const int count = 1000;

    auto client =
        BackendClient::create({std::chrono::milliseconds(20000), server.certificate_pem()}).value();
    const BackendContext context{server.origin(), test::kTestKey, "bench-device-0123456789"};
    const ApiCall call{"GET", "/me/badges", {}, nullptr, "token"};
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const char* header : {"accept: application/json", "x-device-id: bench-device-0123456789",
                               "x-client: desktop", "authorization: Bearer token"}) {
        headers = curl_slist_append(headers, header);
    }
    const std::string url = server.origin() + "/api/v1/me/badges";
    curl_blob ca{const_cast<char*>(server.certificate_pem().data()),
                 server.certificate_pem().size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    const auto [host, plain] = time_alternately(
        count,
        [&] {
            if (!backend_request(*client, context, call).ok()) {
                std::printf("host call failed\n");
            }
        },
        [&] {
            if (curl_easy_perform(curl) != CURLE_OK) {
                std::printf("plain call failed\n");
            }
        });
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    const double host_us = median_us(host);
    const double plain_us = median_us(plain);
    std::printf(
        "api_call round trip (median of %d): host %.1f us, plain libcurl %.1f us, "
        "ratio %.2f\n",
        count, host_us, plain_us, host_us / plain_us);
}

}  // namespace
}  // namespace varnik

int main() try {
    varnik::envelope_throughput(1024);
    varnik::envelope_throughput(std::size_t{64} * 1024);
    varnik::api_call_round_trip();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "benchmark failed: %s\n", error.what());
    return 1;
}
