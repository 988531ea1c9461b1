/*
 * Registers and creates the top-level window and passes its size and visibility changes to one
 * WindowContent. The content pointer lives in the window's user data: set_window_content() stores
 * it and window_proc reaches it through report_size(). The minimised state is kept as a window
 * property, so a change can be told from a repeated WM_SIZE. Create the window first, then attach
 * the content; until then size messages find a null pointer and are dropped.
 */
#include "main_window.h"

#include "core/app_description.h"
#include "single_instance.h"

namespace varnik {
namespace {

// Set while the window is minimised.
constexpr const wchar_t* kMinimisedProperty = L"varnik.minimised";

// 96 dpi is a scale of 100 %, so 100 logical pixels at 144 dpi give 150 physical ones. MulDiv
// rounds to the nearest integer.
int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), 96); }

WindowContent* content_of(HWND window) {
    return reinterpret_cast<WindowContent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void report_size(HWND window, WPARAM kind) {
    WindowContent* content = content_of(window);
    if (content == nullptr) {
        return;
    }
    const bool was_minimised = GetPropW(window, kMinimisedProperty) != nullptr;
    const bool now_minimised = kind == SIZE_MINIMIZED;
    // WM_SIZE also arrives for plain resizes, so the content hears about visibility only when the
    // state flips. The property's value is the window handle merely because it must be non-null
    // for GetPropW to find it.
    if (now_minimised != was_minimised) {
        if (now_minimised) {
            SetPropW(window, kMinimisedProperty, window);
        } else {
            RemovePropW(window, kMinimisedProperty);
        }
        content->visibility_changed(!now_minimised);
    }
    // A minimised window has no useful client area, so the content keeps its last size. On restore
    // it is told that it is visible first, then its size.
    if (!now_minimised) {
        RECT area{};
        GetClientRect(window, &area);
        content->resized(area);
    }
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == show_again_message()) {
        bring_back(window);
        return 0;
    }
    switch (message) {
        case WM_GETMINMAXINFO: {
            const UINT dpi = GetDpiForWindow(window);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize = {scaled(app::kWindowMinWidth, dpi),
                                      scaled(app::kWindowMinHeight, dpi)};
            return 0;
        }
        case WM_DPICHANGED: {
            // Keeps the logical size on a monitor of another scale.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            // The new size comes back through WM_SIZE, which is how the content learns of it.
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SIZE:
            report_size(window, wparam);
            return 0;
        case WM_CTLCOLORSTATIC:
            // Text shown in the window sits on the window's own background.
            SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        case WM_DESTROY:
            // Window properties have to be removed before the window is gone; it may be closed
            // while minimised.
            RemovePropW(window, kMinimisedProperty);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

HWND create_main_window(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background given as a system colour has to be the colour's index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kMainWindowClass;
    RegisterClassExW(&window_class);

    // There is no window yet whose DPI could be asked, so the system's is used.
    const UINT dpi = GetDpiForSystem();
    return CreateWindowExW(0, kMainWindowClass, L"VarnikCRM", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, scaled(app::kWindowWidth, dpi),
                           scaled(app::kWindowHeight, dpi), nullptr, nullptr, instance, nullptr);
}

void set_window_content(HWND window, WindowContent* content) {
    // The window does not own the content; it keeps the bare pointer.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(content));
    // The WM_SIZE messages sent before this call are lost to the content, so it gets the present
    // size at once.
    if (content != nullptr) {
        RECT area{};
        GetClientRect(window, &area);
        content->resized(area);
    }
}

}  // namespace varnik
