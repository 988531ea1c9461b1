#include <windows.h>

#include "core/app_description.h"
#include "single_instance.h"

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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const varnik::SingleInstance guard;
    if (!guard.first()) {
        varnik::SingleInstance::hand_over();
        return 0;
    }
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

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
    HWND window = CreateWindowExW(0, varnik::kMainWindowClass, L"VarnikCRM", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT,
                                  scaled(varnik::app::kWindowWidth, dpi),
                                  scaled(varnik::app::kWindowHeight, dpi), nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
