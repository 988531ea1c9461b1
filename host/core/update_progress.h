#pragma once

#include <cstdint>
#include <optional>

namespace varnik {

// Whole-percent download progress: 0 opens, 100 closes, and in between an
// event only when the percentage changes and the length is known.
class DownloadProgress {
  public:
    explicit DownloadProgress(std::optional<std::uint64_t> content_length);

    int start();
    std::optional<int> advance(std::uint64_t downloaded);
    std::optional<int> finish();

  private:
    std::optional<std::uint64_t> length_;
    int last_sent_ = -1;
};

}  // namespace varnik
