#include "core/bridge_calls.h"

#include <utility>

namespace varnik {
namespace {

// Closed bridges number their page with this, which no page reaches.
constexpr std::uint64_t kClosed = ~std::uint64_t{0};

Answer as_answer(const Reply& reply) {
    if (!reply) {
        return Answer::failure(reply.error());
    }
    return wire::JsonText::from(reply.value());
}

// Hands a reply to the UI thread for the page numbered `page_at_call`; safe
// from any thread, and after the bridge has gone.
struct ReplyRoute {
    std::function<void(std::function<void()>)> to_ui_thread;
    std::shared_ptr<std::uint64_t> page;
    std::uint64_t page_at_call;
    PageReply reply;
    // Set for backend answers in benchmark mode.
    std::function<void(std::string_view, std::size_t)> trace = {};

    void mark(std::string_view stage, const Answer& answer) const {
        if (trace && answer.ok()) {
            trace(stage, answer.value().text.size());
        }
    }

    void settle(Answer answer) const {
        to_ui_thread([route = *this, answer = std::move(answer)] {
            if (*route.page != route.page_at_call) {
                return;
            }
            route.mark("main_thread", answer);
            route.reply(answer);
            route.mark("handed_to_engine", answer);
        });
    }
};

}  // namespace

BridgeCalls::BridgeCalls(HostState& state, WorkerPool& workers, std::string origin,
                         BridgePlatform platform)
    : state_(state),
      workers_(workers),
      origin_(std::move(origin)),
      platform_(std::move(platform)),
      page_(std::make_shared<std::uint64_t>(0)) {}

BridgeCalls::~BridgeCalls() { *page_ = kClosed; }

bool BridgeCalls::serves(std::string_view page_url) const {
    return page_url.size() > origin_.size() && page_url.starts_with(origin_) &&
           page_url[origin_.size()] == '/';
}

void BridgeCalls::page_gone() {
    if (*page_ + 1 != kClosed) {
        ++*page_;
    }
}

void BridgeCalls::receive(std::string_view page_url, const nlohmann::json& message,
                          PageReply reply) {
    ReplyRoute route{platform_.to_ui_thread, page_, *page_, std::move(reply)};
    if (!serves(page_url)) {
        route.settle(Answer::failure("来源不受信任"));
        return;
    }
    auto call = check_command(message);
    if (!call) {
        route.settle(Answer::failure(call.error()));
        return;
    }
    switch (call.value().runs_on) {
        case RunsOn::kMainThread:
            route.settle(as_answer(run_command(state_, call.value())));
            return;
        case RunsOn::kDialog: {
            const auto& args = call.value().args;
            platform_.save_text_file(
                args.at("defaultName").get<std::string>(), args.at("contents").get<std::string>(),
                [route](const Reply& result) { route.settle(as_answer(result)); });
            return;
        }
        case RunsOn::kNetwork:
            if (platform_.trace_answer) {
                route.trace = platform_.trace_answer;
                route.trace("host_called", 0);
            }
            // The time limit counts from now, when the page made the call.
            start_network_command(state_, call.value(), Clock::now(), [route](Answer answer) {
                route.mark("opened_checked", answer);
                route.settle(std::move(answer));
            });
            return;
        case RunsOn::kWorker:
            // The job may outlive this bridge at shutdown: it holds the state, not `this`.
            workers_.submit([&state = state_, call = std::move(call).value(), route] {
                route.settle(as_answer(run_command(state, call)));
            });
            return;
    }
}

}  // namespace varnik
