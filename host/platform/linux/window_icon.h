#pragma once

#include <gtk/gtk.h>

namespace varnik::linux_host {

// Gives the window, and every window opened after it (the save dialog), the
// program's icon at each size it is drawn at.
void set_app_icon(GtkWindow* window);

}  // namespace varnik::linux_host
