/*
 * Connects the page's script messages to the portable bridge calls and carries answers and events
 * back. A message arrives through a WebKit signal, is turned into JSON and goes to BridgeCalls
 * together with a callback that settles the page's promise. Work that must touch GTK or WebKit is
 * queued onto the main loop. Events travel the other way as a small script evaluated in the view.
 */
#include "bridge.h"

#include <memory>
#include <string>

#include "core/app_description.h"
#include "json_bounded.h"
#include "packed_reply.h"
#include "save_dialog.h"

namespace varnik::linux_host {
namespace {

// The same name appears in the signal detail "script-message-with-reply-received::varnik"; if the
// two differ, messages never reach on_message.
constexpr const char* kHandlerName = "varnik";

// Invalid UTF-8 is replaced with U+FFFD; nlohmann's default handler would throw instead.
std::string to_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page's reply promise, with a weak reference to its view. Main thread only.
class PageReplyPromise {
  public:
    // Takes references to the reply and the script context, since the answer may come long after
    // the signal handler that supplied them has returned. The view is held weakly so that a
    // pending call does not keep it alive.
    PageReplyPromise(WebKitWebView* view, WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), js_(JSC_CONTEXT(g_object_ref(context))) {
        g_weak_ref_init(&view_ref_, view);
    }
    ~PageReplyPromise() {
        g_weak_ref_clear(&view_ref_);
        webkit_script_message_reply_unref(reply_);
        g_object_unref(js_);
    }
    PageReplyPromise(const PageReplyPromise&) = delete;
    PageReplyPromise& operator=(const PageReplyPromise&) = delete;

    // Every result reaches the page as its JSON text, which the page parses:
    // the engine carries one string to the page far faster than the object
    // tree it would otherwise copy node by node between its processes. A
    // large one crosses packed.
    void settle(const Answer& answer) {
        // g_weak_ref_get returns a strong reference or null. The view therefore cannot go away
        // while the answer is delivered, and the reference must be released at the end.
        GObject* view = static_cast<GObject*>(g_weak_ref_get(&view_ref_));
        if (view == nullptr) {
            return;
        }
        if (answer.ok()) {
            JSCValue* value =
                jsc_value_new_string(js_, packed_for_page(answer.value().text).c_str());
            webkit_script_message_reply_return_value(reply_, value);
            g_object_unref(value);
        } else {
            webkit_script_message_reply_return_error_message(reply_, answer.error().c_str());
        }
        g_object_unref(view);
    }

  private:
    WebKitScriptMessageReply* reply_;
    JSCContext* js_;
    GWeakRef view_ref_;
};

// Queued, never run inline; a task still queued when the main loop ends is dropped.
void to_main_thread(std::function<void()> task) {
    // The default priority puts the task ahead of ordinary idle work. GLib calls the last function
    // whenever the source is destroyed, so the heap copy is freed after a run and also if the task
    // is dropped.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// The trace is captured by reference and must outlive the bridge. With tracing off, trace_answer
// stays empty.
BridgePlatform linux_bridge_platform(const AnswerTrace& trace) {
    BridgePlatform platform{to_main_thread,
                            [](const std::string& name, const std::string& contents,
                               std::function<void(const Reply&)> done) {
                                save_text_file(name, contents, std::move(done));
                            },
                            {}};
    if (trace.on()) {
        platform.trace_answer = [&trace](std::string_view stage, std::size_t bytes) {
            trace.mark(stage, bytes);
        };
    }
    return platform;
}

// Reading "cmd" as JSON, with null as the default, lets a missing or non-text command compare
// unequal instead of throwing a type error.
bool is_first_paint_report(const nlohmann::json& message) {
    return message.is_object() && message.value("cmd", nlohmann::json()) == "report_first_paint";
}

}  // namespace

Bridge::Bridge(WebKitWebView* view, HostState& state, WorkerPool& workers, const AnswerTrace& trace,
               std::function<void(const nlohmann::json&)> on_first_paint)
    : view_(view),
      calls_(state, workers, std::string(app::kAssetOrigin), linux_bridge_platform(trace)),
      on_first_paint_(std::move(on_first_paint)) {
    // This is the content manager the view was built with, so the handler belongs to this view's
    // page.
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName,
                                                                           nullptr);
    // Both signal handlers receive this object's bare address, so the bridge must stay at that
    // address and outlive their last call.
    g_signal_connect(content, "script-message-with-reply-received::varnik", G_CALLBACK(on_message),
                     this);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
}

// TRUE tells WebKit the message is handled, although the reply may be given later through the
// reference the promise holds.
gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<Bridge*>(self)->handle(value, reply);
    return TRUE;
}

void Bridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // A load that starts replaces the current page, so its outstanding calls are given up at this
    // point and not when the new page has finished loading.
    if (event == WEBKIT_LOAD_STARTED) {
        static_cast<Bridge*>(self)->calls_.page_gone();
    }
}

void Bridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
    // The reply is built in the message's own context: a private JSC context beside WebKit's
    // shared one crashed the host now and then under load.
    auto promise = std::make_shared<PageReplyPromise>(view_, reply, jsc_value_get_context(value));
    // The address is read from the view for every message and not taken from the message, so the
    // page cannot state its own origin.
    const char* uri = webkit_web_view_get_uri(view_);
    const std::string page_url = uri != nullptr ? uri : "";
    // The conversion can return null, for example for undefined, and the message then becomes JSON
    // null. The text belongs to the caller and is freed after parsing.
    char* text = jsc_value_to_json(value, 0);
    const auto message = text != nullptr ? wire::parse_json(text) : nlohmann::json();
    g_free(text);
    // All three conditions must hold; otherwise the report goes to BridgeCalls like any other
    // message. The empty object settles the page's promise, which would otherwise stay pending.
    if (on_first_paint_ && is_first_paint_report(message) && calls_.serves(page_url)) {
        on_first_paint_(message);
        promise->settle(wire::JsonText::from(nlohmann::json::object()));
        return;
    }
    // The callback shares ownership of the promise because std::function needs a copyable target
    // and PageReplyPromise cannot be copied.
    calls_.receive(page_url, message, [promise](const Answer& answer) { promise->settle(answer); });
}

void Bridge::emit(std::string_view event, const nlohmann::json& payload) {
    // The JSON text is pasted into the script as an object literal, so quotes and line breaks
    // inside the payload are already escaped. An event "x" with an empty payload gives
    // {"event":"x","payload":{}}.
    const std::string detail = to_json_text({{"event", event}, {"payload", payload}});
    const std::string script =
        "window.dispatchEvent(new CustomEvent(\"varnik-host-event\", {detail: " + detail + "}));";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

}  // namespace varnik::linux_host
