#pragma once

#include <windows.h>

namespace varnik {

// What fills the main window's client area.
class WindowContent {
  public:
    virtual ~WindowContent() = default;
    // The client area changed size; it is `area` now, in physical pixels.
    virtual void resized(const RECT& area) = 0;
    // The window was minimised (false) or shown again (true).
    virtual void visibility_changed(bool visible) = 0;
};

// The main window: titled "VarnikCRM", 1280 x 820 and
// at least 1100 x 720 logical pixels at the monitor's scale; a second start
// brings it back; closing it ends the message loop. Not shown yet.
HWND create_main_window(HINSTANCE instance);

// The content to tell about size and visibility; null for none. Must stay
// alive while it is set.
void set_window_content(HWND window, WindowContent* content);

}  // namespace varnik
