#pragma once

#include <windows.h>

namespace varnik {

// The window class the running instance is found by.
inline constexpr const wchar_t* kMainWindowClass = L"VarnikCRM.cc.norwen.goods.desktop";

// Holds the per-user named mutex keyed by the application identifier. The
// first process owns it; a later one finds the running window, brings it
// back and must exit.
class SingleInstance {
  public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool first() const { return first_; }

    // Asks the running instance's main window to come back.
    static void hand_over();

  private:
    HANDLE mutex_ = nullptr;
    bool first_ = false;
};

// The message the main window answers by showing itself again.
UINT show_again_message();

// Un-minimises, shows and focuses the window.
void bring_back(HWND window);

}  // namespace varnik
