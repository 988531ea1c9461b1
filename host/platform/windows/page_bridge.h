#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/bridge_calls.h"
#include "page_origin.h"

namespace varnik {

// What the bridge needs from the web view: WebView2 in the program, a fake in
// the tests.
class WebPage {
  public:
    virtual ~WebPage() = default;
    // Hands a JSON message to the page script's `message` listener.
    virtual void post_json(const std::string& json) = 0;
};

// The glue between the page script (page_script.h) and the host's calls.
// The script posts {id, call: {cmd, args}}; the host answers {id, result}
// with the result's JSON text, or {id, error}, and pushes {event, payload}.
// UI thread only; `to_ui_thread` posts to it (UiThread::poster).
class PageBridge {
  public:
    PageBridge(WebPage& page, HostState& state, WorkerPool& workers,
               std::function<void(std::function<void()>)> to_ui_thread);

    PageBridge(const PageBridge&) = delete;
    PageBridge& operator=(const PageBridge&) = delete;

    // A message from the document at `source_url`, as JSON text. Messages
    // without a call number cannot be answered and are ignored.
    void on_message(std::string_view source_url, std::string_view json);

    // A new document is on its way: answers to the old one are dropped.
    void on_navigation();

    void emit(std::string_view event, const nlohmann::json& payload);

  private:
    WebPage& page_;
    BridgeCalls calls_;
};

}  // namespace varnik
