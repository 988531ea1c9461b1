/*
 * Fills the main window with a static text control; the constructor makes the font and the
 * control, and resized() gives the control its place.
 */
#include "runtime_missing.h"

namespace varnik {
namespace {

constexpr int kMargin = 48;  // logical pixels around the text
constexpr int kTextSize = 16;

}  // namespace

RuntimeMissingNotice::RuntimeMissingNotice(HWND window) {
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    // A negative height asks for the character height without internal leading: 16 at 144 dpi
    // gives -24.
    font_ = CreateFontW(-MulDiv(kTextSize, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                        DEFAULT_PITCH, L"Microsoft YaHei UI");
    // Created with no size; the text shows up only after the first resized().
    text_ = CreateWindowExW(0, L"STATIC", kRuntimeMissingMessage, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            0, 0, 0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

RuntimeMissingNotice::~RuntimeMissingNotice() {
    // Destroying the parent window destroys this child too, so the control may already be gone.
    if (IsWindow(text_)) {
        DestroyWindow(text_);
    }
    // The control does not own its font, which has to outlive it and is deleted last.
    DeleteObject(font_);
}

void RuntimeMissingNotice::resized(const RECT& area) {
    const int margin = MulDiv(kMargin, static_cast<int>(GetDpiForWindow(text_)), 96);
    SetWindowPos(text_, nullptr, area.left + margin, area.top + margin,
                 (area.right - area.left) - 2 * margin, (area.bottom - area.top) - 2 * margin,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace varnik
