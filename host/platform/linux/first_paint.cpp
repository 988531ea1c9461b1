/*
 * Records start-up milestones as name and time, one per line, all on the monotonic clock. Host
 * code passes its own times to mark, while the page's report arrives in wall-clock terms and is
 * shifted before it is written. Without a file, nothing is recorded.
 */
#include "first_paint.h"

#include <time.h>

#include <cstdio>
#include <string>

namespace varnik::linux_host {

double monotonic_milliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

StartUpMilestones::StartUpMilestones(std::optional<std::filesystem::path> file)
    : file_(std::move(file)) {
    if (file_) {
        std::fclose(std::fopen(file_->c_str(), "w"));
    }
}

// Opening and closing the file on each call means a line has left the process's buffers once mark
// returns.
void StartUpMilestones::mark(std::string_view name, double at) const {
    if (!file_) {
        return;
    }
    if (FILE* out = std::fopen(file_->c_str(), "a")) {
        std::fprintf(out, "%.*s %.3f\n", static_cast<int>(name.size()), name.data(), at);
        std::fclose(out);
    }
}

void StartUpMilestones::mark_page(const nlohmann::json& report) const {
    // Read before any other work and right beside the wall clock, since the difference between the
    // two readings is the offset used below.
    const double received = monotonic_milliseconds();
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    // With a wall clock of 1000500 ms and a monotonic 500, the offset is 1000000. A page origin of
    // 1000100 plus a mark at 250 then becomes 350.
    const double wall_to_monotonic = static_cast<double>(wall.tv_sec) * 1000.0 +
                                     static_cast<double>(wall.tv_nsec) / 1e6 - received;
    // The report is the page's: any shape of it only goes without marks.
    const auto args = report.is_object() ? report.find("args") : report.end();
    const bool readable = args != report.end() && args->is_object();
    const auto marks = readable ? args->find("marks") : report.end();
    const auto origin = readable ? args->find("timeOrigin") : report.end();
    // The readable test must come first: without it both iterators belong to the report, and
    // comparing them with args->end() would be invalid.
    if (readable && marks != args->end() && marks->is_object() && origin != args->end() &&
        origin->is_number()) {
        for (const auto& [name, at] : marks->items()) {
            // A mark that is not a number is skipped by itself, and the rest are still written.
            if (at.is_number()) {
                mark(name, origin->get<double>() + at.get<double>() - wall_to_monotonic);
            }
        }
    }
    // Written even when the report was unusable, and not shifted, because it is already monotonic.
    mark("first_paint_reported", received);
}

}  // namespace varnik::linux_host
