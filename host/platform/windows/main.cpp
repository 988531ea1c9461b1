// Start sequence of the desktop host on Windows.
#include <windows.h>

#include <objbase.h>

#include <optional>
#include <string>

#include "build_settings.h"
#include "core/assets.h"
#include "core/device_profile.h"
#include "core/host_commands.h"
#include "core/worker_pool.h"
#include "data_folder.h"
#include "hostname.h"
#include "main_window.h"
#include "runtime_missing.h"
#include "single_instance.h"
#include "token_keys.h"
#include "ui_thread.h"
#include "update_platform.h"
#include "update_settings.h"
#include "webview_host.h"

namespace {

constexpr std::size_t kWorkerThreads = 4;

int fail_start(const wchar_t* message) {
    MessageBoxW(nullptr, message, L"VarnikCRM", MB_OK | MB_ICONERROR);
    return 1;
}

// The window and everything it uses, all released before COM ends.
int run(HINSTANCE instance, int show) {
    // Locals are destroyed in reverse order, so the view goes before the assets, workers, state
    // and client declared above it. Keep that order when adding to this function.
    varnik::UiThread ui;
    HWND window = varnik::create_main_window(instance);
    if (window == nullptr) {
        return 1;
    }

    const auto data_folder = varnik::windows_data_folder();
    varnik::DeviceProfile device{varnik::load_or_create_device_id(data_folder),
                                 varnik::device_name(varnik::machine_host_name())};
    varnik::ClientOptions options;
    options.extra_ca_pem = std::string(varnik::build_settings::kExtraCaPem);
    auto client = varnik::BackendClient::create(options);
    if (!client) {
        return fail_start(L"failed to build the backend client");
    }
    varnik::DpapiTokenKeys token_keys(data_folder);
    varnik::TokenProtector tokens(token_keys);
    varnik::HostState state{device,
                            {std::string(varnik::build_settings::kBackendOrigin),
                             varnik::build_settings::kEnvelopeKey, device.id},
                            *client.value(),
                            tokens};
    const varnik::UpdateSettings update = varnik::windows_update_settings();
    state.update = &update;
    varnik::WorkerPool workers(kWorkerThreads);

    const varnik::AssetTable assets(varnik::embedded_assets());
    varnik::WebViewHost view(window, assets, state, workers, ui.poster());
    // Progress is passed through the UI thread's poster instead of calling the view directly from
    // wherever the update logic reports it.
    const varnik::UpdateEnvironment update_environment = varnik::windows_update_environment(
        window, data_folder, [post = ui.poster(), &view](int percent) {
            post([&view, percent] { view.emit("update-progress", percent); });
        });
    // Set late because of a circle: the view is built from the state, and the environment's
    // progress callback needs the view. It must be in place before view.start below.
    state.update_environment = &update_environment;

    std::optional<varnik::RuntimeMissingNotice> notice;
    // Can be reached twice, from the callback given to the view and from a failed start; the
    // notice is created and installed only the first time.
    const auto show_notice = [&notice, window] {
        if (!notice) {
            notice.emplace(window);
            varnik::set_window_content(window, &*notice);
        }
    };
    varnik::set_window_content(window, &view);
    ShowWindow(window, show);
    UpdateWindow(window);
    if (!view.start(data_folder, show_notice)) {
        show_notice();
    }

    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so comparing with zero ends the loop
    // in both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Both calls come before the return, while the view, the workers and the client still exist;
    // their destructors run only afterwards.
    ui.close();
    client.value()->cancel_all();
    // For WM_QUIT this is the exit code that was passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Held until wWinMain returns, so it covers the whole run. Checking it first lets a second
    // launch hand over and exit with 0 before any settings, window or COM work.
    const varnik::SingleInstance guard;
    if (!guard.first()) {
        varnik::SingleInstance::hand_over();
        return 0;
    }
    if (varnik::build_settings::kBackendOrigin.empty() ||
        !varnik::build_settings::kHasEnvelopeKey) {
        return fail_start(L"built without VARNIK_BACKEND_ORIGIN or VARNIK_ENVELOPE_KEY_FILE");
    }
    // Has to come before the main window is created, because a window takes its DPI awareness at
    // creation.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // WebView2 and the save dialog are COM objects of this (the window's) thread.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return fail_start(L"COM unavailable");
    }
    const int code = run(instance, show);
    CoUninitialize();
    return code;
}
