/*
 * Starts the demo backend from the command line: it reads the settings and the envelope key,
 * clears the old database, opens the backend, prints its origin and serves. Bad settings or an
 * unusable key end with exit code 2, a failure to open or serve with 1. Log lines and errors go to
 * stderr, leaving stdout to the origin.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>

#include "demo_backend.h"
#include "settings.h"

namespace {

// A fresh company at every start: drop the previous file and its journal.
void remove_previous_database(const std::string& path) {
    if (path == ":memory:") {
        return;
    }
    std::error_code ignored;
    // The empty suffix is the database itself, the others are SQLite's side files; a leftover
    // journal must not be applied to the new database. Files that do not exist are no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path + suffix, ignored);
    }
}

int run(int argc, char** argv) {
    const auto settings = parse_settings(std::vector<std::string>(argv + 1, argv + argc));
    if (!settings) {
        std::cerr << settings.error() << "\n" << kUsage;
        return 2;
    }
    const Settings& s = settings.value();
    const auto key = read_envelope_key(s.envelope_key_path);
    if (!key) {
        std::cerr << key.error() << "\n";
        return 2;
    }
    // Only after the settings and key have proved usable, so a mistyped command leaves the old
    // database in place.
    remove_previous_database(s.db_path);
    // Static, so the log callback can use it without a capture and at any time while the backend
    // runs.
    static std::mutex log_mutex;
    BackendConfig config{s.host,
                         s.port,
                         s.cert_path,
                         s.key_path,
                         key.value(),
                         s.db_path,
                         s.test_hooks,
                         [](const std::string& line) {
                             std::lock_guard lock(log_mutex);
                             std::cerr << line << "\n";
                         },
                         {},
                         {}};
    auto backend = DemoBackend::open(std::move(config));
    if (!backend) {
        std::cerr << backend.error() << "\n";
        return 1;
    }
    // endl flushes, so a program waiting for the origin gets it before serve blocks.
    std::cout << backend.value()->origin() << std::endl;
    return backend.value()->serve() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "demo backend stopped: " << e.what() << "\n";
        return 1;
    }
}
