#pragma once

#include <functional>
#include <memory>
#include <string>

namespace varnik::linux_host {

// One running instance per user: a lock file plus a Unix socket in a private
// folder of `parent` ($XDG_RUNTIME_DIR, or the test data folder under
// automation). Only processes of the same user may knock.
class SingleInstance {
  public:
    enum class Role {
        kFirst,       // this process runs the app
        kHandedOver,  // another instance was told to come to the front
    };

    // Must be called before anything else at start; `on_knock` runs on the
    // main loop whenever a second start knocks.
    static std::unique_ptr<SingleInstance> claim(const std::string& parent,
                                                 std::function<void()> on_knock, Role& role);
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    static std::string runtime_folder();

  private:
    SingleInstance(int lock_fd, int listen_fd, std::function<void()> on_knock);

    int lock_fd_;
    int listen_fd_;
    unsigned watch_ = 0;
    std::function<void()> on_knock_;
};

}  // namespace varnik::linux_host
