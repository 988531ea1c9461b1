#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/host_commands.h"
#include "core/worker_pool.h"

namespace varnik {

// What the bridge needs from the platform besides the web view.
struct BridgePlatform {
    // Runs the task later on the UI thread, never inline; tasks left when the
    // loop has ended are dropped.
    std::function<void(std::function<void()> task)> to_ui_thread;
    // The native save dialog; `done` gets true, false or "保存失败".
    std::function<void(const std::string& default_name, const std::string& contents,
                       std::function<void(const Reply&)> done)>
        save_text_file;
    // Benchmark mode only: told as each backend answer passes a stage on its
    // way to the page ("host_called", "opened_checked", "main_thread",
    // "handed_to_engine") with the answer's size. Any thread.
    std::function<void(std::string_view stage, std::size_t bytes)> trace_answer = nullptr;
};

// Every reply reaches the page as JSON text, which the page parses.
using PageReply = std::function<void(const Answer& answer)>;

// The page's calls into the host: only a page of `origin` is served; each
// call is checked against the command table, run where the table says, and
// settled once through its own `reply` on the UI thread, unless the page that
// made it has gone by then. UI thread only.
class BridgeCalls {
  public:
    BridgeCalls(HostState& state, WorkerPool& workers, std::string origin, BridgePlatform platform);
    // Replies still under way are dropped.
    ~BridgeCalls();

    BridgeCalls(const BridgeCalls&) = delete;
    BridgeCalls& operator=(const BridgeCalls&) = delete;

    // A message {cmd, args} posted by the page at `page_url`.
    void receive(std::string_view page_url, const nlohmann::json& message, PageReply reply);

    // The page is being replaced or closed: replies to its calls are dropped.
    void page_gone();

    bool serves(std::string_view page_url) const;

  private:
    HostState& state_;
    WorkerPool& workers_;
    std::string origin_;
    BridgePlatform platform_;
    // The current page's number; read and changed on the UI thread only, and
    // shared with the replies under way, which may outlive the bridge.
    std::shared_ptr<std::uint64_t> page_;
};

}  // namespace varnik
