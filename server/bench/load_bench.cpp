// Load figures for the demo backend: N keep-alive clients (50 unless told)
// hammer read and write endpoints for a fixed time each; prints requests/s,
// errors, the single-client rate as a baseline, and resident memory after a
// warm-up and after each phase. First, the time the backend itself takes
// for each list of one busy employee. Exits non-zero when any call failed.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../store/seed.h"
#include "../tests/test_backend.h"

namespace {

using testing_support::ApiClient;

// A call counts in exactly one of the two, so their sum is the number of calls made.
struct Figures {
    std::int64_t done = 0;
    std::int64_t errors = 0;
};

// One client with its own login. During a run each seat belongs to a single thread, so the clients
// need no locking.
struct Seat {
    ApiClient client;
    std::string token;
};

using Call = std::function<bool(ApiClient&, const std::string&)>;

// Reads word by word until the VmRSS label, then takes the number after it. Returns 0 when the
// file cannot be read or has no such entry, as on systems without /proc.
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

// Drives the first `clients` seats, one thread each, and returns the totals once every thread has
// ended. There must be at least that many seats. All threads share the one `call`, so it must not
// change state of its own without protection.
Figures run(std::vector<Seat>& seats, std::size_t clients, int seconds, const Call& call) {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> errors{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(clients);
    for (std::size_t i = 0; i < clients; ++i) {
        // The index is copied because the loop goes on changing it; everything else is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            auto& seat = seats[i];
            // Relaxed order is enough: the flag and counters guard no other data, and join() makes
            // the final counts visible before they are read.
            while (!stop.load(std::memory_order_relaxed)) {
                (call(seat.client, seat.token) ? done : errors)
                    .fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // A thread sees the flag only between calls, so calls in flight finish and are counted, and
    // the run lasts slightly longer than `seconds`.
    stop = true;
    for (auto& t : threads) {
        t.join();
    }
    return {done.load(), errors.load()};
}

// A plain integer will do because only the main thread adds to it; the worker threads count in the
// atomics inside run().
std::int64_t total_errors = 0;

// The rate covers successful calls only: 1000 done in 5 seconds prints 200.0 req/s, and with a
// baseline of 50 also "4.00x one client". A baseline of 0 leaves the zero-filled ratio text empty,
// which also avoids a division by zero.
void print(const char* name, std::size_t clients, int seconds, const Figures& f, double baseline) {
    total_errors += f.errors;
    const double rate = static_cast<double>(f.done) / seconds;
    std::array<char, 48> ratio{};
    if (baseline > 0) {
        std::snprintf(ratio.data(), ratio.size(), " (%.2fx one client)", rate / baseline);
    }
    std::printf("%-44s clients=%-3zu %8.1f req/s%s  ok=%lld errors=%lld  rss=%ld KiB\n", name,
                clients, rate, ratio.data(), static_cast<long long>(f.done),
                static_cast<long long>(f.errors), resident_kib());
}

struct ListCall {
    std::string path;
    std::map<std::string, std::string> query;
};

// The lists a busy employee's day keeps asking for.
const std::vector<ListCall>& busy_lists() {
    // Built on first use and kept until the program ends, so callers may hold the reference.
    static const std::vector<ListCall> lists = {
        {"/orders", {{"tab", "pending_accept"}}},
        {"/orders", {{"tab", "following"}}},
        {"/orders", {{"tab", "locked"}}},
        {"/orders", {{"tab", "pending_review"}}},
        {"/orders", {{"tab", "done"}}},
        {"/orders", {{"tab", "following"}, {"q", "临沂"}}},
        {"/contacts", {{"kind", "owner"}}},
        {"/contacts", {{"kind", "driver"}}},
        {"/leads", {{"channel", "a1"}}},
        {"/leads", {{"channel", "a"}, {"scope", "open"}}},
        {"/leads", {{"channel", "a"}, {"scope", "followed"}}},
        {"/leads", {{"channel", "b"}, {"scope", "holding"}}},
        {"/leads/a/due", {}},
        {"/leads/reclaim-due", {}},
        {"/notifications", {}},
        {"/notices", {}},
        {"/calls/logs", {}},
        {"/memos", {}},
        {"/me/badges", {}},
        {"/me/todos", {}},
        {"/me/performance", {}},
        {"/attendance/today", {}},
        {"/attendance/month", {}},
    };
    return lists;
}

// The duration the backend logged for its latest request, in milliseconds.
double last_logged_ms(testing_support::TestBackend& backend) {
    // Takes the number after the last space of the newest log line. This fits the caller's own
    // request only while one client calls at a time, as in time_busy_lists().
    const auto lines = backend.log_lines();
    if (lines.empty()) {
        return 0;
    }
    const auto& line = lines.back();
    return std::strtod(line.c_str() + line.rfind(' ') + 1, nullptr);
}

std::string describe(const ListCall& call) {
    std::string text = "GET " + call.path;
    char separator = '?';
    // The map iterates in name order, so the search call prints q before tab. Values are shown as
    // they are, not URL-encoded.
    for (const auto& [name, value] : call.query) {
        text += separator;
        text += name;
        text += '=';
        text += value;
        separator = '&';
    }
    return text;
}

// Each list of the busy employee, called `rounds` times in turn: the
// backend's own time (median and slowest of the rounds) and the answer size.
// A store of its own, so the load phases below keep the demo's amounts.
void time_busy_lists(int rounds) {
    testing_support::TestBackend backend;
    store::seed_busy_employee(backend.context().db, 2);
    auto client = backend.client("bench-busy");
    const std::string token = backend.login("staff", "bench-busy");
    const auto& lists = busy_lists();
    std::vector<std::vector<double>> took(lists.size());
    std::vector<std::size_t> bytes(lists.size());
    std::vector<std::size_t> items(lists.size());
    // Going through all lists in every round spreads each list's samples over the whole run, so a
    // brief slowdown does not fall on one list alone.
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto answer = client.get(lists[i].path, lists[i].query, token);
            if (!answer.ok()) {
                // A failed call still adds its time and size below; the error shows up in the exit
                // code.
                ++total_errors;
            }
            took[i].push_back(last_logged_ms(backend));
            // Size and item count are overwritten each round, so the table shows those of the last
            // one.
            bytes[i] = answer.raw.size();
            const auto list = answer.body.find("items");
            // An answer without an "items" array is reported as 0 items.
            items[i] = list != answer.body.end() && list->is_array() ? list->size() : 0;
        }
    }
    std::printf("busy employee's lists, backend's own time over %d rounds (median, slowest):\n",
                rounds);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        auto& t = took[i];
        // Sorting puts the median in the middle and the slowest last: of 15 rounds, index 7 is the
        // median. `rounds` must be at least 1, or there is no element to read.
        std::sort(t.begin(), t.end());
        std::printf("  %-44s %7.1f ms %7.1f ms  %5zu items %9zu B\n", describe(lists[i]).c_str(),
                    t[t.size() / 2], t.back(), items[i], bytes[i]);
    }
}

}  // namespace

// The try block spans the whole body, so an argument that is not a number, which makes stoul or
// stoi throw, ends in the message below and exit code 1.
int main(int argc, char** argv) try {
    const std::size_t clients = argc > 1 ? std::stoul(argv[1]) : 50;
    const int seconds = argc > 2 ? std::stoi(argv[2]) : 5;
    time_busy_lists(15);
    testing_support::TestBackend backend;
    std::string follow_up;
    {
        // The guard covers the direct read of the store and is released at the end of this block,
        // before any client sends a request.
        auto guard = backend.context().db.lock();
        const auto order = backend.context().db.row(
            "SELECT id FROM orders WHERE owner_id = 2 AND status = 'order_following' LIMIT 1");
        // Relies on the seeded data holding at least one matching order; the result is used
        // without a test.
        follow_up = "/orders/" + std::to_string((*order)["id"].get<int>()) + "/follow-up";
    }
    std::vector<Seat> seats;
    seats.reserve(clients);
    for (std::size_t i = 0; i < clients; ++i) {
        const std::string device = "bench-device-" + std::to_string(i);
        // Logins happen here, ahead of the phases, so their cost stays out of the measured rates.
        seats.push_back({backend.client(device), backend.login("staff", device)});
    }

    const std::vector<std::pair<const char*, Call>> phases = {
        {"GET /orders?tab=following (read)",
         [](ApiClient& c, const std::string& t) {
             return c.get("/orders", {{"tab", "following"}}, t).ok();
         }},
        {"GET /me/badges (read)",
         [](ApiClient& c, const std::string& t) { return c.get("/me/badges", {}, t).ok(); }},
        {"POST /me/work-status (write)",
         [](ApiClient& c, const std::string& t) {
             return c.post("/me/work-status", {{"workStatus", "accepting"}}, t).ok();
         }},
    };
    // One second of each phase touches every endpoint before memory is read, so first-use
    // allocations do not count as growth. The figures of these runs are dropped.
    for (const auto& [name, call] : phases) {
        run(seats, clients, 1, call);
    }
    const long warm = resident_kib();
    std::printf("after warm-up: rss=%ld KiB\n", warm);
    for (const auto& [name, call] : phases) {
        // The single-client run uses the first seat alone and lasts as long as the full run, so
        // the two rates compare directly.
        const Figures one = run(seats, 1, seconds, call);
        const Figures many = run(seats, clients, seconds, call);
        print(name, clients, seconds, many, static_cast<double>(one.done) / seconds);
    }
    // The sign is always printed, so a shrinking process shows as a negative number.
    std::printf("memory growth after warm-up: %+ld KiB\n", resident_kib() - warm);
    // Each follow-up is stored, so this phase grows the store by design.
    print(
        "POST /orders/{id}/follow-up (stores a row)", clients, seconds,
        run(seats, clients, seconds,
            [&follow_up](ApiClient& c, const std::string& t) {
                return c.post(follow_up, {{"content", "压测跟进"}, {"followType", "note"}}, t).ok();
            }),
        0);
    return total_errors == 0 ? 0 : 1;
} catch (const std::exception& error) {
    std::fprintf(stderr, "benchmark failed: %s\n", error.what());
    return 1;
}
