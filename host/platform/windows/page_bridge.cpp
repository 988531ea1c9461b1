/*
 * Carries calls from the web page to BridgeCalls and their answers back as JSON text. on_message()
 * takes the call number off a message and hands the rest on; the answer callback puts the same
 * number on the reply so the script can match it. emit() uses the same channel for events, which
 * have no number.
 */
#include "page_bridge.h"

#include "json_bounded.h"
#include "save_dialog.h"

namespace varnik {
namespace {

// Ill-formed UTF-8 in a string is replaced by U+FFFD; the default handler would throw instead.
std::string to_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

BridgePlatform windows_bridge_platform(std::function<void(std::function<void()>)> post) {
    // The modal dialog runs from the loop, not inside the web view's event.
    auto save = [post](const std::string& name, const std::string& contents,
                       std::function<void(const Reply&)> done) {
        // Name and contents are copied into the posted closure because the references are gone by
        // the time the loop runs it.
        post([name, contents, done = std::move(done)] { done(save_text_file(name, contents)); });
    };
    // `save` already holds its own copy of `post`, so moving the original here leaves it intact.
    return {std::move(post), std::move(save)};
}

}  // namespace

PageBridge::PageBridge(WebPage& page, HostState& state, WorkerPool& workers,
                       std::function<void(std::function<void()>)> to_ui_thread)
    : page_(page),
      calls_(state, workers, std::string(kPageOrigin),
             windows_bridge_platform(std::move(to_ui_thread))) {}

void PageBridge::on_message(std::string_view source_url, std::string_view json) {
    const nlohmann::json message = wire::parse_json(json);
    if (!message.is_object() || !message.contains("id") || !message["id"].is_number_unsigned()) {
        return;
    }
    const auto id = message["id"].get<std::uint64_t>();
    // Replies are dropped once this bridge has gone, so `this` outlives them.
    calls_.receive(source_url, message.value("call", nlohmann::json()),
                   [this, id](const Answer& answer) {
                       nlohmann::json reply{{"id", id}};
                       if (answer.ok()) {
                           // The result is already JSON text and is sent as a string, not as
                           // nested JSON.
                           reply["result"] = answer.value().text;
                       } else {
                           reply["error"] = answer.error();
                       }
                       page_.post_json(to_json_text(reply));
                   });
}

void PageBridge::on_navigation() { calls_.page_gone(); }

void PageBridge::emit(std::string_view event, const nlohmann::json& payload) {
    page_.post_json(to_json_text({{"event", event}, {"payload", payload}}));
}

}  // namespace varnik
