// Start sequence of the desktop host on Windows.
#include <windows.h>

#include <objbase.h>

#include <string>

#include "build_settings.h"
#include "core/app_description.h"
#include "core/device_profile.h"
#include "core/host_commands.h"
#include "data_folder.h"
#include "hostname.h"
#include "single_instance.h"
#include "token_keys.h"
#include "update_platform.h"
#include "update_settings.h"

namespace {

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), 96); }

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == varnik::show_again_message()) {
        varnik::bring_back(window);
        return 0;
    }
    switch (message) {
        case WM_GETMINMAXINFO: {
            const UINT dpi = GetDpiForWindow(window);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize = {scaled(varnik::app::kWindowMinWidth, dpi),
                                      scaled(varnik::app::kWindowMinHeight, dpi)};
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

int fail_start(const wchar_t* message) {
    MessageBoxW(nullptr, message, L"VarnikCRM", MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const varnik::SingleInstance guard;
    if (!guard.first()) {
        varnik::SingleInstance::hand_over();
        return 0;
    }
    if (varnik::build_settings::kBackendOrigin.empty() ||
        !varnik::build_settings::kHasEnvelopeKey) {
        return fail_start(L"built without VARNIK_BACKEND_ORIGIN or VARNIK_ENVELOPE_KEY_FILE");
    }
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The save dialog is a COM object of this (the window's) thread.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return fail_start(L"COM unavailable");
    }

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = varnik::kMainWindowClass;
    RegisterClassExW(&window_class);

    const UINT dpi = GetDpiForSystem();
    HWND window = CreateWindowExW(
        0, varnik::kMainWindowClass, L"VarnikCRM", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
        CW_USEDEFAULT, scaled(varnik::app::kWindowWidth, dpi),
        scaled(varnik::app::kWindowHeight, dpi), nullptr, nullptr, instance, nullptr);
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
    // Progress reaches the page once the web view's bridge is in place.
    const varnik::UpdateEnvironment update_environment =
        varnik::windows_update_environment(window, data_folder, [](int) {});
    state.update_environment = &update_environment;

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    client.value()->cancel_all();
    CoUninitialize();
    return static_cast<int>(message.wParam);
}
