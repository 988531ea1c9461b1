// Start sequence of the desktop host on Linux.
#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "answer_trace.h"
#include "app_window.h"
#include "asset_scheme.h"
#include "automation.h"
#include "bridge.h"
#include "build_settings.h"
#include "core/app_description.h"
#include "core/assets.h"
#include "core/device_profile.h"
#include "core/host_commands.h"
#include "core/worker_pool.h"
#include "data_folder.h"
#include "desktop_notifications.h"
#include "downloads.h"
#include "first_paint.h"
#include "hostname.h"
#include "launch_mode.h"
#include "private_folder.h"
#include "single_instance.h"
#include "token_keys.h"
#include "update_platform.h"
#include "window_visibility.h"

namespace varnik::linux_host {
namespace {

// In bytes, 8388608, as pthread_attr_setstacksize wants it. The failure message below spells the
// size out, so change the two together.
constexpr std::size_t kDescriptionStackSize = std::size_t{8} * 1024 * 1024;
constexpr std::size_t kWorkerThreads = 4;

// Ends the process without unwinding run, so its locals are not destroyed; the kernel frees the
// instance lock with the process.
[[noreturn]] void fail_start(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// What the app is built from, checked before any window opens.
struct AppDescription {
    AssetTable assets{embedded_assets()};
    std::string problem;
};

// Thread body. It reports through `problem` instead of exiting, and the creating thread reads that
// only after the join, so no lock is needed.
void* build_description(void* out) {
    auto& description = *static_cast<AppDescription*>(out);
    if (build_settings::kBackendOrigin.empty() || !build_settings::kHasEnvelopeKey) {
        description.problem = "built without VARNIK_BACKEND_ORIGIN or VARNIK_ENVELOPE_KEY_FILE";
    } else if (!description.assets.serve("/" + std::string(app::kEntryDocument))) {
        description.problem = "the embedded UI has no index.html";
    }
    return nullptr;
}

// The thread writes into this frame's `description`, so the join must come before the result is
// read or the frame is left.
AppDescription build_description_on_large_stack() {
    AppDescription description;
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 ||
        pthread_attr_setstacksize(&attributes, kDescriptionStackSize) != 0 ||
        pthread_create(&thread, &attributes, build_description, &description) != 0) {
        fail_start("unable to create thread with 8MiB stack");
    }
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    if (!description.problem.empty()) {
        fail_start("generated application context panicked during creation: " +
                   description.problem);
    }
    return description;
}

// Answered once, in automation and benchmark modes only.
std::function<void(const nlohmann::json&)> first_paint_recorder(
    const LaunchMode& mode, const StartUpMilestones& milestones) {
    if (!mode.answers_first_paint()) {
        return {};
    }
    // The flag lives in the lambda, so a copy of the function counts for itself. `milestones` is
    // held by reference and must outlive whoever keeps the function; in run it is declared before
    // the bridge.
    return [&milestones, recorded = false](const nlohmann::json& report) mutable {
        if (!recorded) {
            recorded = true;
            milestones.mark_page(report);
        }
    };
}

// The handlers get `milestones` as a bare pointer, with const cast away only to fit gpointer and
// restored inside, so it must outlive the window's signals.
void mark_start_up_milestones(const MainWindow& window, const StartUpMilestones& milestones) {
    g_signal_connect(window.window, "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         static_cast<const StartUpMilestones*>(data)->mark("window_mapped");
                         return FALSE;
                     }),
                     const_cast<StartUpMilestones*>(&milestones));
    g_signal_connect(window.view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         const auto* marks = static_cast<const StartUpMilestones*>(data);
                         // Started and redirected loads leave no mark. A later load appends its
                         // lines again.
                         if (event == WEBKIT_LOAD_COMMITTED) {
                             marks->mark("document_committed");
                         } else if (event == WEBKIT_LOAD_FINISHED) {
                             marks->mark("document_loaded");
                         }
                     }),
                     const_cast<StartUpMilestones*>(&milestones));
}

std::string instance_guard_parent(const LaunchMode& mode) {
    if (!mode.automation) {
        return SingleInstance::runtime_folder();
    }
    // Dereferenced unchecked: launch_mode_from_environment gives no automation mode without a data
    // folder. With VARNIK_DATA_DIR=/tmp/t the guard's parent is /tmp/t/runtime.
    const auto parent = *mode.data_folder / "runtime";
    // A failure shows up later: private_folder cannot make its folder under a missing parent, and
    // the start runs unguarded.
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
    return parent.string();
}

// The order matters: the instance claim comes before any window work, the signal handlers and
// asset scheme before the page load, and the bridge before the main loop that delivers messages.
int run() {
    std::string problem;
    const auto mode = launch_mode_from_environment(build_settings::kAutomationBuilt, problem);
    if (!mode) {
        fail_start(problem);
    }
    const LaunchMode& launch = *mode;
    const StartUpMilestones milestones(launch.first_paint_file);
    // Declared before the guard, whose callback refers to it, so it is destroyed after the guard.
    GtkWindow* main_window = nullptr;
    SingleInstance::Role role{};
    const auto guard = SingleInstance::claim(
        instance_guard_parent(launch),
        [&main_window] {
            // A knock handled before the window exists is dropped.
            if (main_window != nullptr) {
                bring_to_front(main_window);
            }
        },
        role);
    if (role == SingleInstance::Role::kHandedOver) {
        return EXIT_SUCCESS;
    }

    const AppDescription description = build_description_on_large_stack();
    // The _check form reports a missing display by returning false instead of ending the process
    // itself.
    if (!gtk_init_check(nullptr, nullptr)) {
        fail_start("error while running VarnikCRM");
    }
    milestones.mark("gtk_ready");

    auto data_folder = launch.automation ? launch.data_folder : application_data_folder();
    // The stored session names the user and their rights: never readable by others.
    if (data_folder && !make_private_folder(*data_folder)) {
        // The start goes on without a folder: the web context, device id, token keys and update
        // environment below all receive an empty optional.
        data_folder.reset();
    }
    // The web view's processes start first; the rest of the host is built
    // while they load, and is ready before the loop delivers any message.
    WebKitWebContext* context = create_web_context(data_folder);
    register_asset_scheme(context, description.assets);
    save_downloads_to_user_folder(context);
    const MainWindow window = create_main_window(context, launch.automation);
    main_window = window.window;
    // Connected before the load and gtk_widget_show_all, or the first commit and map could be
    // missed.
    if (launch.first_paint_file) {
        mark_start_up_milestones(window, milestones);
    }
    show_notifications_on_desktop(context, window.view);
    if (launch.automation) {
        allow_automation(context, window.view);
    }
    webkit_web_view_load_uri(
        window.view,
        (std::string(app::kAssetOrigin) + "/" + std::string(app::kEntryDocument)).c_str());
    gtk_widget_show_all(GTK_WIDGET(window.window));

    // The id needs the data folder and is filled in next; it must be set before HostState below
    // takes it.
    DeviceProfile device{"", device_name(machine_host_name())};
    device.id = load_or_create_device_id(data_folder);

    ClientOptions options;
    options.extra_ca_pem = std::string(build_settings::kExtraCaPem);
    auto client = BackendClient::create(options);
    if (!client) {
        fail_start("failed to build the backend client: " + client.error());
    }

    TokenKeys token_keys(data_folder);
    TokenProtector tokens(token_keys);
    HostState state{
        device,
        {std::string(build_settings::kBackendOrigin), build_settings::kEnvelopeKey, device.id},
        *client.value(),
        tokens};
    const AnswerTrace answer_trace(launch.answer_trace_file);
    if (answer_trace.on()) {
        state.backend.on_received = [&answer_trace](std::size_t bytes) {
            answer_trace.mark("received", bytes);
        };
    }
    const UpdateSettings update = linux_update_settings();
    // A bare pointer to a local, like the environment below: both must stay alive while the main
    // loop runs.
    state.update = &update;
    WorkerPool workers(kWorkerThreads);

    Bridge bridge(window.view, state, workers, answer_trace,
                  first_paint_recorder(launch, milestones));
    report_window_visibility(window.window, bridge);
    // Needs the bridge, which itself needs `state`, so this pointer can be set only now, before
    // the loop starts.
    const UpdateEnvironment update_environment = linux_update_environment(bridge, data_folder);
    state.update_environment = &update_environment;
    milestones.mark("host_ready");
    gtk_main();

    main_window = nullptr;
    client.value()->cancel_all();
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace varnik::linux_host

int main() { return varnik::linux_host::run(); }
