#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnik::linux_host {

// CLOCK_MONOTONIC in milliseconds: the clock the start-up benchmark reads too.
double monotonic_milliseconds();

// Start-up milestones for the benchmark, one "name milliseconds" line each,
// appended to the file as they happen. Without a file nothing is written.
class StartUpMilestones {
  public:
    explicit StartUpMilestones(std::optional<std::filesystem::path> file);

    void mark(std::string_view name, double at = monotonic_milliseconds()) const;

    // The page's own marks come as milliseconds from the page's time origin
    // (wall-clock milliseconds); they are moved onto the monotonic clock.
    void mark_page(const nlohmann::json& report) const;

  private:
    std::optional<std::filesystem::path> file_;
};

}  // namespace varnik::linux_host
