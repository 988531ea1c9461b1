// Checks the running program's main window from another process, as a user's
// desktop would see it. tests/program_test.sh starts the program first.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "runtime_missing.h"
#include "single_instance.h"

namespace varnik {
namespace {

// Polls `probe` until it gives a value, for at most 10 s.
template <typename Probe>
auto wait_for(Probe probe) {
    // The steady clock keeps the limit right when the system time is changed. The probe runs once
    // before any waiting, and after the deadline its last empty result is returned for the caller
    // to check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto found = probe();
    while (!found && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        found = probe();
    }
    return found;
}

HWND main_window() {
    return wait_for([] { return FindWindowW(kMainWindowClass, nullptr); });
}

// Sends WM_GETTEXT itself because GetWindowText does not read a control's text in another process.
// A window that does not answer within 5 s leaves `length` at 0 and gives an empty text. The 1024
// characters include the final null.
std::wstring text_of(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        &length);
    return std::wstring(text, length);
}

// Stores the first visible match through `found` and returns FALSE to end the enumeration; without
// a match the caller's handle stays null.
BOOL CALLBACK find_notice(HWND child, LPARAM found) {
    if (text_of(child) == kRuntimeMissingMessage && IsWindowVisible(child)) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

TEST(ProgramWindow, IsTitledVarnikCRM) {
    HWND window = main_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text_of(window), L"VarnikCRM");
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST(ProgramWindow, CannotBeMadeSmallerThan1100By720) {
    HWND window = main_window();
    ASSERT_NE(window, nullptr);
    // Sizes are given for 96 dpi and scaled by the window's own dpi: at 144 dpi the minimum of
    // 1100 by 720 becomes 1650 by 1080.
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    RECT bounds{};
    // SetWindowPos succeeds even when the window limits the size, so the real bounds are read
    // back.
    ASSERT_TRUE(GetWindowRect(window, &bounds));
    EXPECT_EQ(bounds.right - bounds.left, MulDiv(1100, dpi, 96));
    EXPECT_EQ(bounds.bottom - bounds.top, MulDiv(720, dpi, 96));

    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, MulDiv(1280, dpi, 96), MulDiv(820, dpi, 96),
                             SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(GetWindowRect(window, &bounds));
    EXPECT_EQ(bounds.right - bounds.left, MulDiv(1280, dpi, 96)) << "larger sizes are kept";
}

TEST(ProgramWindow, SaysInChineseThatTheWebViewRuntimeIsMissing) {
    HWND window = main_window();
    ASSERT_NE(window, nullptr);
    // The notice may appear later than the main window, so the whole enumeration is repeated until
    // it is found.
    const HWND notice = wait_for([window] {
        HWND found = nullptr;
        EnumChildWindows(window, find_notice, reinterpret_cast<LPARAM>(&found));
        return found;
    });
    ASSERT_NE(notice, nullptr) << "no child window shows the message";
    RECT area{};
    // A window can count as visible and still have no area, in which case the user would see
    // nothing.
    GetClientRect(notice, &area);
    EXPECT_GT(area.right - area.left, 0);
    EXPECT_GT(area.bottom - area.top, 0);
}

}  // namespace
}  // namespace varnik
