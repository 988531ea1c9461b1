// The floor for the start-up benchmark: a bare GTK window with a web view
// showing a small login-sized page from a custom scheme, set up like the
// host's (same window size, preferred language, secure scheme). With
// VARNIK_FIRST_PAINT_FILE set it writes the same milestone lines as the host.
// With --software it draws without acceleration, as the host does without a GPU.
#include <gtk/gtk.h>
#include <time.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The styles are inline and nothing else is linked, so one request is enough to draw the page.
// serve() hands it out by pointer without a copy, which works because the literal lives as long as
// the program.
constexpr const char* kPage = R"(<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>登录</title>
<style>
body { margin: 0; height: 100vh; display: grid; place-items: center;
  font-family: sans-serif; background: #f4f6fa; color: #1f2937; }
form { width: 360px; padding: 32px; background: #fff; border-radius: 12px;
  box-shadow: 0 8px 24px rgba(0,0,0,.08); display: grid; gap: 14px; }
input, button { font: inherit; padding: 10px 12px; border-radius: 8px; border: 1px solid #d1d5db; }
button { background: #2563eb; color: #fff; border: 0; }
</style></head>
<body><form><h1>欢迎登录</h1>
<input placeholder="请输入手机号"><input type="password" placeholder="请输入密码">
<button type="button">登录</button></form></body></html>)";

// Stays null when the variable is unset or the file cannot be opened; mark() then does nothing, so
// its callers need no check.
FILE* milestones = nullptr;

void mark(const char* name) {
    if (milestones == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds are joined into milliseconds: 12 s and 345678901 ns are written as
    // 12345.679.
    std::fprintf(milestones, "%s %.3f\n", name,
                 static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6);
    // Flushed line by line, so a milestone can be read while the window is still open and survives
    // the program being killed.
    std::fflush(milestones);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    // Static, so the mark is made once per process however many requests arrive.
    static bool first = true;
    if (first) {
        first = false;
        mark("first_request");
    }
    // The length -1 means the text ends at its zero byte, and the null destroy function leaves the
    // static page unfreed.
    GInputStream* stream = g_memory_input_stream_new_from_data(kPage, -1, nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, -1);
    webkit_uri_scheme_response_set_content_type(response, "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only the references made here; the request keeps its own for as long as it still reads
    // the stream.
    g_object_unref(response);
    g_object_unref(stream);
}

void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    // The signal also fires for earlier stages of a load, which are passed over.
    if (event == WEBKIT_LOAD_FINISHED) {
        mark("document_loaded");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool software = argc > 1 && std::string(argv[1]) == "--software";
    if (const char* file = std::getenv("VARNIK_FIRST_PAINT_FILE")) {
        milestones = std::fopen(file, "w");
    }
    gtk_init(nullptr, nullptr);
    mark("gtk_ready");
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    // The context holds its own reference to the manager by now.
    g_object_unref(manager);
    const char* languages[] = {"zh-CN", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    // The scheme has to be known before the view loads its first address, or serve() would not be
    // asked for the page.
    webkit_web_context_register_uri_scheme(context, "app", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "app");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window, "map-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         mark("window_mapped");
                         // FALSE lets GTK go on handling the event.
                         return FALSE;
                     }),
                     nullptr);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    if (software) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    // Connected before the load starts, so that no stage of it is missed.
    g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    webkit_web_view_load_uri(view, "app://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
