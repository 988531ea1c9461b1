#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace http {

// One request shape the end-to-end suite wants answered late, so that a
// scenario can act on the screen while that request is still running. The
// path is below "/api/v1"; a "{id}" segment stands for any number.
class SlowRule {
  public:
    // A zero delay clears the rule.
    void set(std::string method, std::string path, std::chrono::milliseconds delay);
    std::chrono::milliseconds delay_for(const std::string& method, const std::string& path) const;

  private:
    mutable std::mutex mutex_;
    std::string method_;
    std::string path_;
    std::chrono::milliseconds delay_{0};
};

}  // namespace http
