// Calls share one network thread: none waits for another, and each time
// limit counts from when the call was made.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "answer_tree.h"
#include "core/backend_request.h"
#include "scripted_tls_server.h"

namespace varnik {
namespace {

using test::RawRequest;
using test::Scripted;

// The first test's server holds every request until this many have arrived, so it must be able to
// serve that many at the same time.
constexpr int kCalls = 200;

// Puts the request's own target into the answer, so that a test can tell whose answer a call
// received. The answer is sealed with the method and target of the request and the current time.
std::string echo_answer(const RawRequest& request) {
    const std::string plain = nlohmann::json{{"ok", true}, {"path", request.target}}.dump();
    return test::http_answer(
        200, test::sealed_answer(request.method, request.target, plain, test::unix_now()));
}

// Collects replies that arrive on the network thread.
class Replies {
  public:
    AnswerHandler handler(std::string name) {
        return [this, name = std::move(name)](const Answer& answer) {
            // Both lists change under one lock before the waiter is woken, so once wait_for() has
            // seen enough replies, order() holds as many names.
            std::lock_guard lock(mutex_);
            order_.push_back(name);
            replies_.emplace_back(name, test::tree_of(answer));
            arrived_.notify_all();
        };
    }
    // False when the replies do not come in time. The 30 s are longer than the longest call limit
    // used here, 20 s, so a call that runs out of time still arrives as a failed reply and is
    // counted.
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return replies_.size() >= count; });
    }
    // Hands out a copy, so the caller can go through it without holding the lock.
    std::vector<std::pair<std::string, Reply>> replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }
    std::vector<std::string> order() {
        std::lock_guard lock(mutex_);
        return order_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::pair<std::string, Reply>> replies_;
    std::vector<std::string> order_;
};

class ConcurrentCallsTest : public ::testing::Test {
  protected:
    // Also fills context_, so it has to run before the first start_backend_request of a test. The
    // client is given the certificate of the test server along with the time limit.
    std::unique_ptr<BackendClient> client_for(const test::ScriptedTlsServer& server,
                                              std::chrono::milliseconds limit) {
        context_ = {server.origin(), test::kTestKey, "device-0123456789abcdef"};
        return BackendClient::create({limit, server.certificate_pem()}).value();
    }

    BackendContext context_;
};

TEST_F(ConcurrentCallsTest, ManyCallsAreInFlightAtOnceAndEachGetsItsOwnAnswer) {
    // The server answers nobody until every call has reached it.
    std::mutex mutex;
    std::condition_variable all_in;
    int arrived = 0;
    test::ScriptedTlsServer server([&](const RawRequest& request) {
        std::unique_lock lock(mutex);
        ++arrived;
        all_in.notify_all();
        // Waiting lets go of the lock, so the other requests can be counted meanwhile. If the
        // client sent its calls one after another, the count would never reach kCalls; the 503
        // then makes the test fail instead of hanging.
        if (!all_in.wait_for(lock, std::chrono::seconds(10), [&] { return arrived >= kCalls; })) {
            return Scripted{test::http_answer(503, "")};
        }
        return Scripted{echo_answer(request)};
    });
    // Longer than the 10 s the server waits, so a failure shows up as the server's 503 and not as
    // a call out of time.
    auto client = client_for(server, std::chrono::milliseconds(20000));

    Replies replies;
    for (int i = 0; i < kCalls; ++i) {
        const std::string path = "/items/" + std::to_string(i);
        start_backend_request(*client, context_, {"POST", path, {}, nullptr, "t"}, Clock::now(),
                              replies.handler(path));
    }
    ASSERT_TRUE(replies.wait_for(kCalls));
    for (const auto& [path, reply] : replies.replies()) {
        ASSERT_TRUE(reply.ok()) << path << ": " << reply.error();
        // The client puts "/api/v1" before the path: the call for "/items/7" must read
        // "/api/v1/items/7". A mixed-up answer would carry another number.
        EXPECT_EQ(reply.value().at("path"), "/api/v1" + path);
    }
}

TEST_F(ConcurrentCallsTest, TheTimeLimitCountsFromWhenTheCallWasMade) {
    test::ScriptedTlsServer server(
        [](const RawRequest& request) { return Scripted{echo_answer(request)}; });
    const auto limit = std::chrono::milliseconds(20000);
    auto client = client_for(server, limit);

    Replies replies;
    start_backend_request(*client, context_, {"GET", "/late", {}, nullptr, "t"},
                          Clock::now() - limit, replies.handler("late"));
    ASSERT_TRUE(replies.wait_for(1));
    EXPECT_EQ(replies.replies()[0].second.error(), "0:网络连接失败，请稍后再试");
    EXPECT_TRUE(server.received().empty());
}

TEST_F(ConcurrentCallsTest, AStalledCallHoldsNoOtherBack) {
    test::ScriptedTlsServer server([](const RawRequest& request) {
        // Looks at the end only, since the target arrives with the prefix before the path.
        if (request.target.ends_with("/stalled")) {
            return Scripted{"", Scripted::Then::kStall};
        }
        return Scripted{echo_answer(request)};
    });
    // Short, because the stalled call ends only by running out of time, and the test waits for
    // that.
    auto client = client_for(server, std::chrono::milliseconds(3000));

    Replies replies;
    start_backend_request(*client, context_, {"GET", "/stalled", {}, nullptr, "t"}, Clock::now(),
                          replies.handler("stalled"));
    for (int i = 0; i < 5; ++i) {
        start_backend_request(*client, context_, {"GET", "/quick", {}, nullptr, "t"}, Clock::now(),
                              replies.handler("quick"));
    }
    ASSERT_TRUE(replies.wait_for(6));
    const auto order = replies.order();
    // The stalled call was started first, yet it must be the last to finish: all five quick ones
    // were answered while it was still open.
    EXPECT_EQ(order.back(), "stalled");
    for (const auto& [name, reply] : replies.replies()) {
        EXPECT_EQ(reply.ok(), name == "quick") << name;
    }
}

}  // namespace
}  // namespace varnik
