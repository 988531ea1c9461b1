// Envelope throughput and the cost of the host's request code over a plain
// keep-alive libcurl request to the same loopback HTTPS server.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_support.h"
#include "core/backend_request.h"
#include "tls_test_server.h"

namespace varnik {
namespace {

using bench::Clock;
using bench::median_seconds;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Megabytes are 10^6 bytes: 65536 bytes in 100 us give 655.4 MB/s.
double mb_per_s(std::size_t bytes, double seconds) {
    return static_cast<double>(bytes) / seconds / 1e6;
}

// Measures one text of `size` bytes in two ways, through the full text envelope and through its
// binary core with base64, and prints both on one line for comparison. `size` must be at least 2
// to leave room for the quotes; 1024 gives 1022 letters between them.
void envelope_throughput(std::size_t size) {
    // A JSON text of exactly `size` bytes.
    const std::string plain = "\"" + std::string(size - 2, 'x') + "\"";
    // One time serves for sealing and opening, so the envelope does not age while the loops run.
    const std::int64_t now = test::unix_now();
    const char* path = "/api/v1/bench";
    const std::string sealed_text =
        wire::seal_envelope_text(test::kTestKey, "POST", path, plain, now).value();
    const auto seal = median_seconds(
        [&] { (void)wire::seal_envelope_text(test::kTestKey, "POST", path, plain, now); });
    const auto open = median_seconds([&] {
        if (!wire::open_envelope_text(test::kTestKey, "POST", path, sealed_text, now)) {
            std::printf("envelope did not open\n");
        }
    });

    // The envelope itself: AES-256-GCM and base64, without the JSON around it.
    const wire::Nonce nonce{};
    const auto at = wire::seal_time_from_unix(now);
    const wire::Bytes sealed = wire::seal_bytes(test::kTestKey, "POST", path, plain, at, nonce);
    const std::string d = wire::base64_encode(sealed);
    // GCM opens only with the associated data it was sealed with, so method, path and time match
    // those given to seal_bytes.
    const std::string aad = wire::associated_data("POST", path, at);
    // Kept across runs: after the first, the resize in gcm_open finds the buffer already at the
    // right size.
    std::string opened;
    const auto core_seal = median_seconds([&] {
        const auto bytes = wire::seal_bytes(test::kTestKey, "POST", path, plain, at, nonce);
        (void)wire::base64_encode(bytes);
    });
    const auto core_open = median_seconds([&] {
        const auto bytes = wire::base64_decode_strict(d);
        bench::gcm_open(test::kTestKey, *bytes, aad, opened);
    });
    // The combined rates divide by the sum of two medians: 100 us each for 65536 bytes give 655.4
    // MB/s apiece and 327.7 together.
    std::printf(
        "envelope %6zu B: seal %7.1f MB/s, open %7.1f MB/s, seal+open %7.1f MB/s; "
        "base64 + AES-GCM alone: seal+open %7.1f MB/s\n",
        size, mb_per_s(size, seal), mb_per_s(size, open), mb_per_s(size, seal + open),
        mb_per_s(size, core_seal + core_open));
}

// In microseconds, as spread_us fills it.
struct Spread {
    double p10, median, p90;
};

// Sorts its own copy, so the caller's samples stay in the order taken. The index is cut to a whole
// number: for 400 samples p10 is at 0.1 * 399 = 39.9, hence element 39. `samples` must not be
// empty, as size() - 1 would wrap.
Spread spread_us(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))] * 1e6;
    };
    return {at(0.1), at(0.5), at(0.9)};
}

// Runs the two calls in a random order in each pair, so that load from
// elsewhere and any rhythm of the machine fall on both alike.
template <class A, class B>
std::pair<std::vector<double>, std::vector<double>> time_interleaved(int pairs, std::mt19937& order,
                                                                     A first, B second) {
    std::vector<double> a, b;
    for (int i = 0; i < pairs; ++i) {
        const bool first_goes_first = (order() & 1) != 0;
        for (int turn = 0; turn < 2; ++turn) {
            // When the draw puts `second` first, turn 0 gives false and turn 1 gives true, so both
            // calls still run once per pair and each time lands in its own vector.
            const bool run_first = (turn == 0) == first_goes_first;
            const auto start = Clock::now();
            run_first ? first() : second();
            (run_first ? a : b).push_back(seconds_since(start));
        }
    }
    return {a, b};
}

// Reports every byte as taken; a smaller return value would make libcurl abort the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Times the same GET through backend_request and through a bare libcurl handle, and prints the
// spread per round and over all rounds. The server is declared before the client, so it is
// destroyed after it.
void api_call_round_trip() {
    test::TlsTestServer server;
    server.respond([](const httplib::Request& request, httplib::Response& response) {
        response.set_content(test::sealed_answer(request.method, request.path,
                                                 R"({"ok":true,"badge":3})", test::unix_now()),
                             "application/json");
    });

    // Each client keeps its own connection to the same server.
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
    // CURL_BLOB_COPY makes libcurl keep its own copy, so the blob need only be valid until the
    // option is set.
    curl_blob ca{const_cast<char*>(server.certificate_pem().data()),
                 server.certificate_pem().size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl keeps the pointer and does not copy the list, so it is freed only after the last
    // transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    const auto host_call = [&] {
        if (!backend_request(*client, context, call).ok()) {
            std::printf("host call failed\n");
        }
    };
    // One easy handle serves all these calls, which lets libcurl reuse its connection.
    const auto plain_call = [&] {
        if (curl_easy_perform(curl) != CURLE_OK) {
            std::printf("plain call failed\n");
        }
    };

    // The fixed seed gives the same order of calls on each run of the program.
    std::mt19937 order(20261216);
    // Warm-up: opens both connections and settles caches and clocks.
    time_interleaved(200, order, host_call, plain_call);
    const int rounds = 5;
    const int pairs = 400;
    std::vector<double> all_host, all_plain, ratios;
    for (int round = 0; round < rounds; ++round) {
        const auto [host, plain] = time_interleaved(pairs, order, host_call, plain_call);
        const Spread h = spread_us(host);
        const Spread p = spread_us(plain);
        ratios.push_back(h.median / p.median);
        std::printf(
            "  round %d: host %.1f us (p10 %.1f, p90 %.1f), plain libcurl %.1f us "
            "(p10 %.1f, p90 %.1f), ratio %.2f\n",
            round + 1, h.median, h.p10, h.p90, p.median, p.p10, p.p90, ratios.back());
        all_host.insert(all_host.end(), host.begin(), host.end());
        all_plain.insert(all_plain.end(), plain.begin(), plain.end());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // The final ratio comes from the medians of the 2000 pooled samples per side, not from
    // averaging the round ratios; the lowest and highest of those show how steady the result was.
    const Spread h = spread_us(all_host);
    const Spread p = spread_us(all_plain);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "api_call round trip (%d interleaved pairs): host %.1f us (p10 %.1f, p90 %.1f), "
        "plain libcurl %.1f us (p10 %.1f, p90 %.1f), ratio %.2f (rounds %.2f-%.2f)\n",
        rounds * pairs, h.median, h.p10, h.p90, p.median, p.p10, p.p90, h.median / p.median, *low,
        *high);
}

}  // namespace
}  // namespace varnik

// A std::exception from any of the benchmarks ends here with status 1. A single call that fails
// inside a timing loop only prints a line, and the run goes on.
int main() try {
    varnik::envelope_throughput(1024);
    varnik::envelope_throughput(std::size_t{64} * 1024);
    varnik::api_call_round_trip();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "benchmark failed: %s\n", error.what());
    return 1;
}
