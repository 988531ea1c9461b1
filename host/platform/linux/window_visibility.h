#pragma once

#include <gtk/gtk.h>

#include "bridge.h"

namespace varnik::linux_host {

// Pushes the host event "window-visibility" with {visible} each time the
// window is minimised or hidden, and each time it is shown again. The bridge
// must outlive the window's main loop.
void report_window_visibility(GtkWindow* window, Bridge& bridge);

}  // namespace varnik::linux_host
