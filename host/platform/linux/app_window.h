#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

namespace varnik::linux_host {

// The web context with persistent local storage in the data folder (or
// ephemeral storage without one) and Chinese as the preferred language.
WebKitWebContext* create_web_context(const std::optional<std::filesystem::path>& data_folder);

struct MainWindow {
    GtkWindow* window;
    WebKitWebView* view;
};

// The one window, 1280 x 820, never smaller than 1100 x 720; its web view
// only ever navigates inside the app's own origin. Closing it ends the loop.
// An automated view is marked for the driver, and its close request (the
// end of a driver session) closes the window.
MainWindow create_main_window(WebKitWebContext* context, bool automated);

// Un-minimised, shown and focused: what a second start asks for.
void bring_to_front(GtkWindow* window);

}  // namespace varnik::linux_host
