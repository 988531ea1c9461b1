/*
 * Listens to a window's state events and tells the bridge only when visibility flips. The last
 * known state sits in a record that is attached to the window and passed to the handler.
 */
#include "window_visibility.h"

namespace varnik::linux_host {
namespace {

constexpr const char* kVisibilityEvent = "window-visibility";

struct VisibilityReport {
    Bridge& bridge;
    // Starting as true means a window that first appears normally sends no event.
    bool visible = true;
};

gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
    auto* report = static_cast<VisibilityReport*>(data);
    // A window being torn down is not one the user hid.
    if (gtk_widget_in_destruction(widget)) {
        return FALSE;
    }
    // Either bit makes the window invisible; other changes, such as maximising, give the same
    // answer as before and send nothing.
    const bool visible =
        (event->new_window_state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) == 0;
    if (visible != report->visible) {
        report->visible = visible;
        report->bridge.emit(kVisibilityEvent, {{"visible", visible}});
    }
    return FALSE;
}

}  // namespace

void report_window_visibility(GtkWindow* window, Bridge& bridge) {
    auto* report = new VisibilityReport{bridge};
    // The window owns the record and deletes it at its own end, so the handler's pointer stays
    // valid as long as the window.
    g_object_set_data_full(G_OBJECT(window), "varnik-visibility-report", report,
                           [](gpointer data) { delete static_cast<VisibilityReport*>(data); });
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), report);
}

}  // namespace varnik::linux_host
