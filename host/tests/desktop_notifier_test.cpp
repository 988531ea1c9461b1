#include "desktop_notifier.h"

#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace varnik::linux_host {
namespace {

// The suite's stand-in notification service on a private session bus, its
// printed lines read one by one.
class StandInService {
  public:
    explicit StandInService(const char* capabilities) {
        gchar* argv[] = {const_cast<gchar*>(VARNIK_NOTIFICATION_SERVER), nullptr};
        gchar** env =
            g_environ_setenv(g_get_environ(), "VARNIK_NOTIFY_CAPABILITIES", capabilities, TRUE);
        gint out = -1;
        const bool started =
            g_spawn_async_with_pipes(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                     nullptr, &pid_, nullptr, &out, nullptr, nullptr);
        g_strfreev(env);
        if (started) {
            lines_ = fdopen(out, "r");
        }
    }
    ~StandInService() {
        if (lines_ != nullptr) {
            ::kill(pid_, SIGTERM);
            g_spawn_close_pid(pid_);
            std::fclose(lines_);
        }
    }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    // The next printed event, or null when the service has gone.
    nlohmann::json next() {
        char line[4096];
        if (lines_ == nullptr || std::fgets(line, sizeof(line), lines_) == nullptr) {
            return nullptr;
        }
        return nlohmann::json::parse(line, nullptr, false);
    }

  private:
    GPid pid_ = 0;
    FILE* lines_ = nullptr;
};

bool run_until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return done();
}

// The body shows as typed: escaped for a service that reads markup, as it is
// for one that does not; the service is asked what it draws once.
TEST(DesktopNotifier, EscapesTheBodyOnlyForAServiceThatReadsMarkup) {
    GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    const std::string typed = "王 & 李 <b>签约</b>";
    const std::pair<const char*, std::string> services[] = {
        {"body", typed},
        {"body,body-markup,actions", "王 &amp; 李 &lt;b&gt;签约&lt;/b&gt;"},
    };
    for (const auto& [capabilities, shown] : services) {
        SCOPED_TRACE(capabilities);
        StandInService service(capabilities);
        ASSERT_EQ(service.next().value("event", ""), "ready");
        {
            const auto notifier = DesktopNotifier::connect("VarnikCRM");
            ASSERT_TRUE(run_until([&] { return notifier->knows_capabilities(); }));
            EXPECT_EQ(service.next().value("event", ""), "capabilities");
            notifier->show("预约提醒", typed, "");
            notifier->show("预约提醒", typed, "");
            for (int i = 0; i < 2; ++i) {
                const auto shown_event = service.next();
                EXPECT_EQ(shown_event.value("event", ""), "notify") << "asked only once";
                EXPECT_EQ(shown_event.value("summary", ""), "预约提醒");
                EXPECT_EQ(shown_event.value("body", ""), shown);
            }
        }
        // Lets the answers still under way let go of the bus.
        run_until([] { return false; }, std::chrono::milliseconds(300));
    }
    g_test_dbus_down(bus);
    g_object_unref(bus);
}

}  // namespace
}  // namespace varnik::linux_host
