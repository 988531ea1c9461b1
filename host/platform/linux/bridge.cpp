#include "bridge.h"

#include <string>

#include "core/app_description.h"
#include "json_bounded.h"
#include "save_dialog.h"

namespace varnik::linux_host {
namespace {

constexpr const char* kHandlerName = "varnik";

std::string to_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

wire::Result<wire::JsonText> as_json_text(const wire::Result<nlohmann::json>& result) {
    if (!result) {
        return wire::Result<wire::JsonText>::failure(result.error());
    }
    return wire::JsonText::from(result.value());
}

// A reply waiting for its result; owns a reference to the reply and a weak
// one to the view it belongs to.
struct PendingReply {
    PendingReply(WebKitWebView* view, WebKitScriptMessageReply* message_reply, JSCContext* context)
        : reply(webkit_script_message_reply_ref(message_reply)),
          js(JSC_CONTEXT(g_object_ref(context))) {
        g_weak_ref_init(&view_ref, view);
    }
    ~PendingReply() {
        g_weak_ref_clear(&view_ref);
        webkit_script_message_reply_unref(reply);
        g_object_unref(js);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // Main thread only.
    void deliver(const wire::Result<nlohmann::json>& result) { deliver(as_json_text(result)); }

    // Every result reaches the page as its JSON text, which the page parses:
    // the engine carries one string to the page far faster than the object
    // tree it would otherwise copy node by node between its processes.
    void deliver(const wire::Result<wire::JsonText>& result) {
        GObject* view = static_cast<GObject*>(g_weak_ref_get(&view_ref));
        if (view == nullptr) {
            return;
        }
        if (result.ok()) {
            JSCValue* value = jsc_value_new_string(js, result.value().text.c_str());
            webkit_script_message_reply_return_value(reply, value);
            g_object_unref(value);
            if (trace != nullptr) {
                trace->mark("handed_to_engine", result.value().text.size());
            }
        } else {
            webkit_script_message_reply_return_error_message(reply, result.error().c_str());
        }
        g_object_unref(view);
    }

    WebKitScriptMessageReply* reply;
    JSCContext* js;
    GWeakRef view_ref;
    // Set for backend answers in benchmark mode.
    const AnswerTrace* trace = nullptr;
    wire::Result<wire::JsonText> result = wire::JsonText{"null"};
};

// Takes ownership. Always queued, never run inline: a reply may be settled
// on another thread, or on the main thread while WebKit is still inside
// the message handler; once the main loop has ended it is never delivered.
void deliver_on_main_thread(PendingReply* reply) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<PendingReply*>(data);
            if (pending->trace != nullptr && pending->result.ok()) {
                pending->trace->mark("main_thread", pending->result.value().text.size());
            }
            pending->deliver(pending->result);
            return G_SOURCE_REMOVE;
        },
        reply, [](gpointer data) { delete static_cast<PendingReply*>(data); });
}

bool from_app_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr &&
           std::string_view(uri).starts_with(std::string(app::kAssetOrigin) + "/");
}

bool is_first_paint_report(const nlohmann::json& message) {
    return message.is_object() && message.value("cmd", nlohmann::json()) == "report_first_paint";
}

}  // namespace

Bridge::Bridge(WebKitWebView* view, HostState& state, WorkerPool& workers, const AnswerTrace& trace,
               std::function<void(const nlohmann::json&)> on_first_paint)
    : view_(view),
      state_(state),
      workers_(workers),
      trace_(trace),
      on_first_paint_(std::move(on_first_paint)) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName,
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::varnik", G_CALLBACK(on_message),
                     this);
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<Bridge*>(self)->handle(value, reply);
    return TRUE;
}

void Bridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
    // The reply is built in the message's own context: a private JSC context beside WebKit's
    // shared one crashed the host now and then under load.
    auto pending = std::make_unique<PendingReply>(view_, reply, jsc_value_get_context(value));
    if (!from_app_origin(view_)) {
        pending->deliver(wire::Result<nlohmann::json>::failure("来源不受信任"));
        return;
    }
    char* text = jsc_value_to_json(value, 0);
    const auto message = text != nullptr ? wire::parse_json(text) : nlohmann::json();
    g_free(text);
    if (on_first_paint_ && is_first_paint_report(message)) {
        on_first_paint_(message);
        pending->deliver(nlohmann::json::object());
        return;
    }
    auto call = check_command(message);
    if (!call) {
        pending->deliver(wire::Result<nlohmann::json>::failure(call.error()));
        return;
    }

    switch (call.value().runs_on) {
        case RunsOn::kMainThread:
            pending->deliver(run_command(state_, call.value()));
            return;
        case RunsOn::kDialog: {
            const auto& args = call.value().args;
            save_text_file(
                args.at("defaultName").get<std::string>(), args.at("contents").get<std::string>(),
                [reply = std::shared_ptr<PendingReply>(std::move(pending))](
                    const wire::Result<nlohmann::json>& result) { reply->deliver(result); });
            return;
        }
        case RunsOn::kNetwork:
            if (trace_.on()) {
                pending->trace = &trace_;
                trace_.mark("host_called", 0);
            }
            // The time limit counts from now, when the page made the call.
            start_network_command(
                state_, call.value(), Clock::now(), [raw = pending.release()](Answer answer) {
                    if (raw->trace != nullptr && answer.ok()) {
                        raw->trace->mark("opened_checked", answer.value().text.size());
                    }
                    raw->result = std::move(answer);
                    deliver_on_main_thread(raw);
                });
            return;
        case RunsOn::kWorker:
            // The job may outlive this bridge at shutdown: it holds the state, not `this`.
            workers_.submit(
                [&state = state_, call = std::move(call).value(), raw = pending.release()] {
                    raw->result = as_json_text(run_command(state, call));
                    deliver_on_main_thread(raw);
                });
            return;
    }
}

void Bridge::emit(std::string_view event, const nlohmann::json& payload) {
    const std::string detail = to_json_text({{"event", event}, {"payload", payload}});
    const std::string script =
        "window.dispatchEvent(new CustomEvent(\"varnik-host-event\", {detail: " + detail + "}));";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

}  // namespace varnik::linux_host
