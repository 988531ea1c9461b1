#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

namespace varnik::linux_host {

// Benchmark mode: when each backend answer passes each stage on its way to
// the page, one "stage wall-clock-milliseconds bytes" line each, so the page's
// own times (its time origin plus now) line up. Without a file nothing is
// written. Safe to call from any thread.
class AnswerTrace {
  public:
    explicit AnswerTrace(std::optional<std::filesystem::path> file);

    bool on() const { return file_.has_value(); }
    void mark(std::string_view stage, std::size_t bytes) const;

  private:
    std::optional<std::filesystem::path> file_;
    mutable std::mutex mutex_;
};

}  // namespace varnik::linux_host
