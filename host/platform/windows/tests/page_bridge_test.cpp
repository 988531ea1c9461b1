// The bridge glue with a fake web view in place of WebView2: a message in,
// its reply out on this thread's message loop, matched by its number; pages
// of other origins refused; replies for a page that has gone dropped.
#include "page_bridge.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host_state_fixture.h"
#include "ui_thread.h"

namespace varnik {
namespace {

// Records what the bridge posts, in order. A post that is not valid JSON makes the parse throw, so
// malformed output does not pass unnoticed.
class FakePage : public WebPage {
  public:
    void post_json(const std::string& json) override {
        posted.push_back(nlohmann::json::parse(json));
    }

    // The reply to call `id`, once it has come.
    const nlohmann::json* reply_to(std::uint64_t id) const {
        // A message without an id, such as a pushed event, reads as 0 here, so the tests number
        // their calls from 1. The pointer returned lasts only until the next post, which may move
        // the vector's elements.
        for (const auto& message : posted) {
            if (message.value("id", std::uint64_t{0}) == id) {
                return &message;
            }
        }
        return nullptr;
    }

    std::vector<nlohmann::json> posted;
};

// Runs this thread's message loop until `done` holds, for at most 10 s.
bool run_loop_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Sleeps until a message arrives, but at most 100 ms, so that the condition and the
        // deadline are looked at again even when the queue stays quiet.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        // The queue is emptied before the next wait, because that wait wakes for new input and not
        // for messages already seen and left behind.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    return true;
}

// The envelope a page sends: call(9, {{"cmd", "app_version"}}) gives
// {"call":{"cmd":"app_version"},"id":9}.
std::string call(std::uint64_t id, const nlohmann::json& message) {
    return nlohmann::json{{"id", id}, {"call", message}}.dump();
}

// Members are initialised in the order declared, and bridge_ is built from the others, so it has
// to stay last. The message loop must run on the thread that made ui_, which holds here because
// the fixture and the test body share one thread.
class PageBridgeTest : public ::testing::Test {
  protected:
    std::string page_url() const { return std::string(kPageOrigin) + "/index.html"; }
    bool wait_for_reply(std::uint64_t id) {
        return run_loop_until([&] { return page_.reply_to(id) != nullptr; });
    }

    test::HostStateFixture fixture_;
    // One thread: jobs finish in the order they were given.
    WorkerPool workers_{1};
    UiThread ui_;
    FakePage page_;
    PageBridge bridge_{page_, fixture_.state(), workers_, ui_.poster()};
};

TEST_F(PageBridgeTest, AnswersEachCallByItsNumber) {
    bridge_.on_message(page_url(),
                       call(5, {{"cmd", "protect_secret"}, {"args", {{"plain", "tok"}}}}));
    bridge_.on_message(page_url(), call(6, {{"cmd", "device_profile"}, {"args", nullptr}}));
    // The loop has not run yet, so even a job that is already done cannot have posted its reply.
    EXPECT_TRUE(page_.posted.empty()) << "replies come from the loop, never inline";
    ASSERT_TRUE(wait_for_reply(5) && wait_for_reply(6));
    // "result" is a string that itself holds JSON text, so it is parsed a second time; a plain
    // string result therefore keeps its quotes, as in "\"tok\"" below.
    EXPECT_EQ(nlohmann::json::parse(page_.reply_to(6)->at("result").get<std::string>()),
              (nlohmann::json{{"id", "device-1"}, {"name", "前台电脑"}}));
    const auto sealed = nlohmann::json::parse(page_.reply_to(5)->at("result").get<std::string>());
    ASSERT_TRUE(sealed.is_string());

    // The sealed text differs from what a test could write down, so it is checked by unsealing it
    // again.
    bridge_.on_message(page_url(), call(7, {{"cmd", "unprotect_secret"},
                                            {"args", {{"sealed", sealed.get<std::string>()}}}}));
    ASSERT_TRUE(wait_for_reply(7));
    EXPECT_EQ(page_.reply_to(7)->at("result"), "\"tok\"");
}

TEST_F(PageBridgeTest, RefusesPagesOfOtherOriginsAndBadCalls) {
    const std::pair<std::string, std::string> refused[] = {
        {"https://evil.example/index.html", "来源不受信任"},
        {std::string(kPageOrigin) + ".evil/index.html", "来源不受信任"},
        {"app://localhost/index.html", "来源不受信任"},
        {"", "来源不受信任"},
    };
    // Each case takes a new number; with a repeated one, reply_to() would find the earlier refusal
    // and the wait would end at once.
    std::uint64_t id = 1;
    for (const auto& [source, error] : refused) {
        bridge_.on_message(source, call(id, {{"cmd", "app_version"}}));
        ASSERT_TRUE(wait_for_reply(id)) << source;
        EXPECT_EQ(*page_.reply_to(id), (nlohmann::json{{"id", id}, {"error", error}})) << source;
        ++id;
    }
    // The page's origin is right this time, so the refusal is about the command itself.
    bridge_.on_message(page_url(), call(id, {{"cmd", "format_disk"}}));
    ASSERT_TRUE(wait_for_reply(id));
    EXPECT_EQ(page_.reply_to(id)->at("error"), "未知命令");
}

TEST_F(PageBridgeTest, IgnoresMessagesItCannotAnswer) {
    // A reply needs a usable number to be matched by. The last two have a call but give the id as
    // a string or as a negative number, so they get no reply, not even an error.
    const char* unanswerable[] = {"",
                                  "not json",
                                  "[1]",
                                  "{}",
                                  R"({"id":"1","call":{}})",
                                  R"({"id":-1,"call":{"cmd":"app_version"}})"};
    for (const char* message : unanswerable) {
        bridge_.on_message(page_url(), message);
    }
    // A valid call sent afterwards marks the end: once its reply is in, a single post shows that
    // the messages before it produced none.
    bridge_.on_message(page_url(), call(9, {{"cmd", "app_version"}}));
    ASSERT_TRUE(wait_for_reply(9));
    EXPECT_EQ(page_.posted.size(), 1u);
}

TEST_F(PageBridgeTest, DropsRepliesForAPageThatHasGone) {
    bridge_.on_message(page_url(),
                       call(1, {{"cmd", "protect_secret"}, {"args", {{"plain", "old page"}}}}));
    // Call 1 was given before the navigation and its reply can only be delivered by the loop,
    // which first runs afterwards, so the reply always arrives too late.
    bridge_.on_navigation();
    bridge_.on_message(page_url(),
                       call(2, {{"cmd", "protect_secret"}, {"args", {{"plain", "new page"}}}}));
    // Call 2's job ran after call 1's, so both replies have been through the loop.
    ASSERT_TRUE(wait_for_reply(2));
    EXPECT_EQ(page_.reply_to(1), nullptr);
    EXPECT_EQ(page_.posted.size(), 1u);
}

TEST_F(PageBridgeTest, PushesHostEvents) {
    // Posted directly, without a turn of the loop, and without an id, since it answers no call.
    bridge_.emit("update-progress", 40);
    ASSERT_EQ(page_.posted.size(), 1u);
    EXPECT_EQ(page_.posted[0], (nlohmann::json{{"event", "update-progress"}, {"payload", 40}}));
}

}  // namespace
}  // namespace varnik
