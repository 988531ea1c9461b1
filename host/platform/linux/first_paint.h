#pragma once

#include <filesystem>
#include <optional>

namespace varnik::linux_host {

// Milliseconds from this process's start, as the kernel counts it (so the
// time spent loading libraries before main() is included), to now.
std::optional<double> milliseconds_since_process_start();

// Writes the figure as one line of text; replaced whole so a reader never
// sees half of it.
bool write_first_paint(const std::filesystem::path& file, double milliseconds);

}  // namespace varnik::linux_host
