/*
 * Turns byte counts into whole-percent events and remembers the last one sent in order to skip
 * repeats. start() resets that memory, so it comes before advance() and finish().
 */
#include "core/update_progress.h"

#include <algorithm>

namespace varnik {

DownloadProgress::DownloadProgress(std::optional<std::uint64_t> content_length)
    : length_(content_length) {}

int DownloadProgress::start() {
    last_sent_ = 0;
    return 0;
}

std::optional<int> DownloadProgress::advance(std::uint64_t downloaded) {
    if (!length_ || *length_ == 0) {
        return std::nullopt;
    }
    // Both operands stay below 2^64 / 100: the download is capped far lower.
    const auto percent =
        static_cast<int>(std::min<std::uint64_t>(100, downloaded * 100 / *length_));
    // At a length of 1000, counts 505 and 509 both give 50, so the second sends nothing.
    if (percent == last_sent_) {
        return std::nullopt;
    }
    last_sent_ = percent;
    return percent;
}

std::optional<int> DownloadProgress::finish() {
    if (last_sent_ == 100) {
        return std::nullopt;
    }
    last_sent_ = 100;
    return 100;
}

}  // namespace varnik
