// Soak and fault run of the demo backend: for a fixed time (60 s unless told)
// 30 keep-alive clients make valid calls while 10 slow senders from another
// address trickle requests that never end and 10 hostile clients send bodies
// built to hurt (nesting past any bound behind a huge number, texts past
// their limits, broken envelopes, a megabyte of noise). Prints the requests
// answered, the errors, the worst latency of a valid call and resident memory
// at start and end; exits non-zero when a valid call failed.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/slow_sender.h"
#include "../tests/test_backend.h"

namespace {

using testing_support::ApiAnswer;
using testing_support::ApiClient;
using Clock = std::chrono::steady_clock;

// Each of these counts is a number of threads, one per client or sender.
constexpr int kValidClients = 30;
constexpr int kSlowSenders = 10;
constexpr int kHostileClients = 10;

// Looks for the VmRSS label and returns the number behind it, or 0 when /proc offers none.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// Balanced brackets: deep(3) is "[[[]]]". The text is well formed, so only its depth is unusual,
// and 60000 levels take 120000 bytes.
std::string deep(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Shared by all threads, hence atomics throughout. hostile_answered includes hostile_refused,
// while hostile_unanswered is counted apart from both.
struct Counters {
    std::atomic<std::int64_t> valid_answered{0};
    std::atomic<std::int64_t> valid_errors{0};
    std::atomic<std::int64_t> worst_valid_micros{0};
    std::atomic<std::int64_t> hostile_answered{0};
    std::atomic<std::int64_t> hostile_refused{0};
    std::atomic<std::int64_t> hostile_unanswered{0};
    std::atomic<std::int64_t> slow_cut{0};
};

// Keeps the maximum without a lock. A failed exchange reloads `worst`, so the loop tests again
// against the newer value: with 900 stored and 1200 measured, if another thread stores 1500 first,
// the exchange fails, 1200 is no longer larger and 1500 stays.
void note_latency(Counters& counters, Clock::duration took) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    auto worst = counters.worst_valid_micros.load();
    while (micros > worst && !counters.worst_valid_micros.compare_exchange_weak(worst, micros)) {
    }
}

using Call = std::function<ApiAnswer(ApiClient&, const std::string&)>;

// The position in this list matters: each client thread walks it in turn, starting at its own
// index.
std::vector<Call> valid_calls() {
    return {
        [](ApiClient& c, const std::string& t) {
            return c.get("/orders", {{"tab", "following"}}, t);
        },
        [](ApiClient& c, const std::string& t) { return c.get("/me/badges", {}, t); },
        [](ApiClient& c, const std::string& t) {
            return c.post("/me/work-status", {{"workStatus", "accepting"}}, t);
        },
        [](ApiClient& c, const std::string& t) { return c.get("/contacts", {}, t); },
        [](ApiClient& c, const std::string& t) {
            return c.post("/memos", {{"text", "压测备忘"}}, t);
        },
    };
}

// Some bodies are sealed in an envelope so that the bad content sits inside it; the others are
// sent raw, so the envelope text itself is the bad part.
std::vector<Call> hostile_calls(const wire::EnvelopeKey& key,
                                const std::function<std::int64_t()>& now) {
    // Key and clock are captured by value because the returned calls outlive this function. The
    // clock is read at each call, so an envelope sealed late in the run still carries the current
    // time. The path sealed in must be the one posted to.
    const auto sealed = [key, now](const std::string& path, const std::string& plain) {
        return wire::seal_envelope(key, "POST", "/api/v1" + path, plain, now()).value().dump();
    };
    // A megabyte of one byte value that can only continue a UTF-8 character, never start one, so
    // it is neither valid text nor JSON. The call keeps its own copy, one for each hostile thread.
    const std::string noise(std::size_t{1} << 20, '\x9c');
    return {
        [sealed](ApiClient& c, const std::string&) {
            // The number is 2 to the power of 64, one more than an unsigned 64-bit integer can
            // hold.
            return c.post_raw(
                "/auth/login",
                sealed("/auth/login", R"({"n":18446744073709551616,"x":)" + deep(60000) + "}"), "");
        },
        [](ApiClient& c, const std::string&) {
            return c.post_raw("/auth/login", R"({"v":1,"d":"","x":)" + deep(60000) + "}", "");
        },
        [sealed](ApiClient& c, const std::string& t) {
            // Sent with a real token, so a missing login is not what the backend has to object to.
            return c.post_raw(
                "/memos", sealed("/memos", nlohmann::json{{"text", std::string(9000, 'x')}}.dump()),
                t);
        },
        [noise](ApiClient& c, const std::string&) { return c.post_raw("/auth/login", noise, ""); },
        [](ApiClient& c, const std::string&) {
            return c.post_raw("/auth/login",
                              R"({"v":1,"d":"RFYBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})", "");
        },
        [sealed](ApiClient& c, const std::string& t) {
            // The three leading bytes are a UTF-8 byte order mark placed before the nested arrays.
            return c.post_raw("/orders/self", sealed("/orders/self", "\xEF\xBB\xBF" + deep(5000)),
                              t);
        },
    };
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::stoi(argv[1]) : 60;
    testing_support::TestBackend backend;
    Counters counters;
    std::atomic<bool> stop{false};
    // Read once the backend is up but before any client exists, so the end figure also includes
    // what the client threads leave behind in this same process.
    const long rss_start = resident_kib();
    std::vector<std::thread> threads;

    for (int i = 0; i < kValidClients; ++i) {
        const std::string device = "soak-device-" + std::to_string(i);
        const std::string token = backend.login("staff", device);
        // Device, token and index are copied because they end with the loop pass; the rest is
        // captured by reference and lives until the joins below.
        threads.emplace_back([&, device, token, i] {
            auto client = backend.client(device);
            const auto calls = valid_calls();
            // Starting at the client's own index mixes the calls: with five in the list, client 7
            // begins at index 2, the work-status post, while client 8 begins with the contacts.
            for (std::size_t n = static_cast<std::size_t>(i); !stop; ++n) {
                const auto started = Clock::now();
                const bool ok = calls[n % calls.size()](client, token).ok();
                note_latency(counters, Clock::now() - started);
                (ok ? counters.valid_answered : counters.valid_errors).fetch_add(1);
            }
        });
    }
    for (int i = 0; i < kSlowSenders; ++i) {
        threads.emplace_back([&] {
            while (!stop) {
                testing_support::SlowSender sender("127.0.0.2", backend.port());
                if (sender.connect()) {
                    // Half a second between bytes keeps the request unfinished until sending fails
                    // or the run stops; after a failure the outer loop opens a new connection.
                    while (!stop && sender.send_next_byte()) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    }
                }
                // A sender that ends because the run is over was not cut, so it is left out of the
                // count.
                if (!stop) {
                    counters.slow_cut.fetch_add(1);
                }
            }
        });
    }
    // All hostile threads share this one login and device name, on a different account from the
    // valid clients.
    const std::string hostile_token = backend.login("zhangwei", "soak-hostile");
    for (int i = 0; i < kHostileClients; ++i) {
        threads.emplace_back([&, i] {
            auto client = backend.client("soak-hostile");
            const auto calls = hostile_calls(backend.key(), [&backend] { return backend.now(); });
            for (std::size_t n = static_cast<std::size_t>(i); !stop; ++n) {
                const auto answer = calls[n % calls.size()](client, hostile_token);
                // Status 0 stands for no answer at all, so it counts neither as answered nor as
                // refused.
                if (answer.status == 0) {
                    counters.hostile_unanswered.fetch_add(1);
                    continue;
                }
                counters.hostile_answered.fetch_add(1);
                // Any other status stays in the answered count alone, so a gap between the two
                // printed numbers shows hostile calls that were not refused with a 4xx.
                if (answer.status >= 400 && answer.status < 500) {
                    counters.hostile_refused.fetch_add(1);
                }
            }
        });
    }

    // The time starts once all threads have been launched; valid clients started earlier are
    // already calling while later ones log in.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& thread : threads) {
        // Joining can take about half a second or more, since slow senders may be asleep and calls
        // in flight are completed first. The counters are final only after this.
        thread.join();
    }
    const long long valid = counters.valid_answered.load();
    const long long errors = counters.valid_errors.load();
    const long long hostile = counters.hostile_answered.load();
    std::printf("soak: %d s, %d valid clients, %d slow senders, %d hostile clients\n", seconds,
                kValidClients, kSlowSenders, kHostileClients);
    std::printf(
        "requests answered: %lld (valid %lld, hostile %lld of which %lld refused with 4xx)\n",
        valid + hostile, valid, hostile, static_cast<long long>(counters.hostile_refused.load()));
    std::printf("errors: valid calls failed %lld, hostile calls unanswered %lld\n", errors,
                static_cast<long long>(counters.hostile_unanswered.load()));
    std::printf("slow connections cut by the server: %lld\n",
                static_cast<long long>(counters.slow_cut.load()));
    std::printf("worst latency of a valid call: %.1f ms\n",
                static_cast<double>(counters.worst_valid_micros.load()) / 1000.0);
    std::printf("resident memory: start %ld KiB, end %ld KiB\n", rss_start, resident_kib());
    // A run without a single good valid call fails too, even with no errors. Unanswered hostile
    // calls are printed but do not affect the exit code.
    return errors == 0 && valid > 0 ? 0 : 1;
}
