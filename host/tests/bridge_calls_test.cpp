// The page's calls: origin first, then the command table, then a reply on the
// UI thread for the page that made the call, and never one for a page that
// has gone.
#include "core/bridge_calls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "host_state_fixture.h"

namespace varnik {
namespace {

// Has no slash at the end. The origin test below shows that a page address equal to this very
// string is refused, while the same string with "/" after it is served.
constexpr const char* kOrigin = "app://localhost";

// The UI thread's queue, run by the test.
class UiQueue {
  public:
    // May be called from a worker thread, so the queue is locked. The task is only stored here,
    // which lets a test look at the state between a call and its reply.
    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        posted_.notify_all();
    }
    // Runs what is queued, first waiting up to 10 s for at least `count` tasks.
    void run(std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        // The result of the wait is ignored on purpose: after the time limit run() carries on with
        // whatever is there, so a missing reply shows up as a failed expectation and not as a
        // hang.
        posted_.wait_for(lock, std::chrono::seconds(10), [&] { return tasks_.size() >= count; });
        // The tasks are taken out and the lock is dropped before they run. A task that posts again
        // would otherwise lock a mutex its own thread already holds. What it posts stays queued
        // for the next run().
        auto tasks = std::move(tasks_);
        tasks_.clear();
        lock.unlock();
        for (auto& task : tasks) {
            task();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

// Records what one call got back. The handler from reply() keeps a pointer to this object, so it
// must outlive any task that could still call it. The count tells no reply from one reply and from
// a repeated one.
struct Settled {
    int count = 0;
    std::optional<Answer> answer;

    PageReply reply() {
        return [this](const Answer& given) {
            ++count;
            answer = given;
        };
    }
    // Empty both for a call with no answer yet and for one that failed; error() is likewise empty
    // for no answer and for success. Comparing either with a text that is not empty therefore also
    // proves that an answer came.
    std::string text() const { return answer && answer->ok() ? answer->value().text : ""; }
    std::string error() const { return answer && !answer->ok() ? answer->error() : ""; }
};

class BridgeCallsTest : public ::testing::Test {
  protected:
    BridgeCallsTest()
        : bridge_(std::make_unique<BridgeCalls>(
              fixture_.state(), workers_, kOrigin,
              BridgePlatform{[this](std::function<void()> task) { ui_.post(std::move(task)); },
                             [this](const std::string& name, const std::string& contents,
                                    const std::function<void(const Reply&)>& done) {
                                 saved_ = name + "|" + contents;
                                 done(nlohmann::json(true));
                             }})) {}

    test::HostStateFixture fixture_;
    WorkerPool workers_{2};
    UiQueue ui_;
    std::string saved_;
    // Declared last, so it is built after the state, pool and queue it is given, and destroyed
    // before them.
    std::unique_ptr<BridgeCalls> bridge_;
};

TEST_F(BridgeCallsTest, AnswersOnTheUiThreadAndNeverInline) {
    Settled settled;
    bridge_->receive("app://localhost/index.html", {{"cmd", "app_version"}}, settled.reply());
    // A reply made inside receive() would already have raised the count to 1 here.
    EXPECT_EQ(settled.count, 0);
    ui_.run();
    EXPECT_EQ(settled.count, 1);
    EXPECT_EQ(nlohmann::json::parse(settled.text()),
              (nlohmann::json{{"code", 7}, {"name", "0.1.6"}}));
}

TEST_F(BridgeCallsTest, ServesOnlyPagesOfItsOwnOrigin) {
    const char* strangers[] = {"",
                               "app://localhost",
                               "app://localhost.evil/index.html",
                               "app://localhostx/",
                               "https://localhost/index.html",
                               "about:blank"};
    for (const char* page : strangers) {
        Settled settled;
        bridge_->receive(page, {{"cmd", "device_profile"}}, settled.reply());
        ui_.run();
        EXPECT_EQ(settled.error(), "来源不受信任") << page;
    }
    EXPECT_TRUE(bridge_->serves("app://localhost/"));
    EXPECT_TRUE(bridge_->serves("app://localhost/orders?tab=2"));
}

TEST_F(BridgeCallsTest, RefusesWhatTheCommandTableRefuses) {
    const std::pair<nlohmann::json, std::string> cases[] = {
        {nlohmann::json("app_version"), "命令格式无效"},
        {{{"cmd", 3}}, "命令格式无效"},
        {{{"cmd", "rm_rf"}}, "未知命令"},
        {{{"cmd", "save_text_file"}, {"args", {{"defaultName", "a.csv"}}}},
         "命令 save_text_file 缺少参数 contents"},
    };
    for (const auto& [message, error] : cases) {
        Settled settled;
        bridge_->receive("app://localhost/index.html", message, settled.reply());
        ui_.run();
        EXPECT_EQ(settled.error(), error) << message;
    }
    // The last case names a real command but lacks its contents; the dialog callback must not have
    // been reached for it.
    EXPECT_EQ(saved_, "");
}

TEST_F(BridgeCallsTest, RunsWorkerAndDialogCommands) {
    Settled sealed;
    bridge_->receive("app://localhost/index.html",
                     {{"cmd", "protect_secret"}, {"args", {{"plain", "tok"}}}}, sealed.reply());
    ui_.run();
    ASSERT_EQ(sealed.count, 1);
    // The reply text is JSON, so a string arrives in quotes. It is parsed back to the bare value
    // before it goes into the next call, and for the same reason the opened secret is expected as
    // "tok" with its quotes.
    const std::string sealed_text = nlohmann::json::parse(sealed.text()).get<std::string>();

    Settled opened;
    bridge_->receive("app://localhost/index.html",
                     {{"cmd", "unprotect_secret"}, {"args", {{"sealed", sealed_text}}}},
                     opened.reply());
    ui_.run();
    EXPECT_EQ(opened.text(), "\"tok\"");

    Settled saved;
    bridge_->receive(
        "app://localhost/index.html",
        {{"cmd", "save_text_file"}, {"args", {{"defaultName", "司机.csv"}, {"contents", "a,b"}}}},
        saved.reply());
    ui_.run();
    EXPECT_EQ(saved_, "司机.csv|a,b");
    EXPECT_EQ(saved.text(), "true");
}

TEST_F(BridgeCallsTest, DropsRepliesForAPageThatHasGone) {
    Settled old_page;
    bridge_->receive("app://localhost/index.html",
                     {{"cmd", "protect_secret"}, {"args", {{"plain", "tok"}}}}, old_page.reply());
    // Comes straight after the call, whose worker may not have finished yet. Only calls made
    // before this point lose their reply; the bridge goes on serving the next page.
    bridge_->page_gone();
    Settled new_page;
    bridge_->receive("app://localhost/index.html", {{"cmd", "app_version"}}, new_page.reply());
    // Waits for two tasks, to give the old call time to reach the queue as well. With only one
    // awaited, its late reply could be missed and the zero below would prove little.
    ui_.run(2);
    EXPECT_EQ(old_page.count, 0);
    EXPECT_EQ(new_page.count, 1);
}

TEST_F(BridgeCallsTest, DropsRepliesOnceTheBridgeHasGone) {
    Settled settled;
    bridge_->receive("app://localhost/index.html",
                     {{"cmd", "protect_secret"}, {"args", {{"plain", "tok"}}}}, settled.reply());
    // Destroys the bridge while the worker may still be busy. Whatever reaches the queue
    // afterwards is still run, and it must not reply.
    bridge_.reset();
    ui_.run();
    EXPECT_EQ(settled.count, 0);
}

}  // namespace
}  // namespace varnik
