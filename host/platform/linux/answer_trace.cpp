/*
 * Appends one line per mark to a file that the constructor empties first, opening and closing it
 * for each line. Without a file, marking does nothing.
 */
#include "answer_trace.h"

#include <time.h>

#include <cstdio>

namespace varnik::linux_host {

AnswerTrace::AnswerTrace(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
    if (file_) {
        std::fclose(std::fopen(file_->c_str(), "w"));
    }
}

void AnswerTrace::mark(std::string_view stage, std::size_t bytes) const {
    if (!file_) {
        return;
    }
    // The time is read before the lock, so waiting for another thread does not shift it.
    timespec wall{};
    ::clock_gettime(CLOCK_REALTIME, &wall);
    const double at =
        static_cast<double>(wall.tv_sec) * 1000.0 + static_cast<double>(wall.tv_nsec) / 1e6;
    const std::lock_guard lock(mutex_);
    if (FILE* out = std::fopen(file_->c_str(), "a")) {
        std::fprintf(out, "%.*s %.3f %zu\n", static_cast<int>(stage.size()), stage.data(), at,
                     bytes);
        std::fclose(out);
    }
}

}  // namespace varnik::linux_host
