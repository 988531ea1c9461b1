#pragma once

#include <functional>
#include <memory>

namespace varnik {

struct UiTasks;

// Runs tasks on the thread that made it, from its message loop. Posting is
// safe from any thread, also after the queue has gone (the task is dropped).
class UiThread {
  public:
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Drops the tasks still queued and those posted from now on.
    void close();

    // A posting function that may outlive the queue.
    std::function<void(std::function<void()>)> poster() const;

  private:
    std::shared_ptr<UiTasks> tasks_;
};

}  // namespace varnik
