#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "answer_trace.h"
#include "core/bridge_calls.h"
#include "core/host_commands.h"
#include "core/worker_pool.h"

namespace varnik::linux_host {

// The page's only way out: messages posted to the "varnik" handler go to the
// portable bridge, which checks and runs them; their replies reach the page
// as JSON text through the reply promise, and are dropped once the page that
// made the call was replaced or the view has gone. `on_first_paint`, given
// only in automation and benchmark modes, answers the UI's "report_first_paint".
class Bridge {
  public:
    Bridge(WebKitWebView* view, HostState& state, WorkerPool& workers, const AnswerTrace& trace,
           std::function<void(const nlohmann::json&)> on_first_paint = {});
    ~Bridge() = default;

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Dispatches a "varnik-host-event" CustomEvent with {event, payload}.
    void emit(std::string_view event, const nlohmann::json& payload);

  private:
    static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void handle(JSCValue* value, WebKitScriptMessageReply* reply);

    WebKitWebView* view_;
    BridgeCalls calls_;
    std::function<void(const nlohmann::json&)> on_first_paint_;
};

}  // namespace varnik::linux_host
