/*
 * Builds the WebKit context and the single GTK window with its web view, and raises that window on
 * request. The context comes first, because its storage, memory limits and languages apply to the
 * view created in it. Every navigation of the view then passes through a policy callback that
 * admits the app's own origin and its blobs. Destroying the window ends the GTK main loop, whether
 * the user or an automated session closes it.
 */
#include "app_window.h"

#include <string>

#include "core/app_description.h"
#include "render_node.h"
#include "window_icon.h"

namespace varnik::linux_host {
namespace {

// Pages and the page's own Blob downloads only.
bool inside_app_origin(const char* uri) {
    const std::string origin = std::string(app::kAssetOrigin) + "/";
    return uri != nullptr && (std::string_view(uri).starts_with(origin) ||
                              std::string_view(uri).starts_with("blob:" + origin));
}

// Returning TRUE tells WebKit the decision has been taken here, and FALSE leaves it to WebKit's
// default handling. Both early returns must stay above the cast, since a response decision is not
// a navigation decision.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    // Ignoring the request means that neither a link target nor window.open gets a second window,
    // even for an address inside the app.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (inside_app_origin(uri)) {
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// The page lets go of caches once it holds more than a working screen needs,
// and more eagerly further up; it is never ended for its size.
WebKitMemoryPressureSettings* web_process_memory_pressure() {
    // The thresholds are fractions of this limit: conservative release starts at 0.5 * 200 = 100
    // MB and strict release at 0.7 * 200 = 140 MB. A kill threshold of 0 switches off ending the
    // process.
    constexpr guint kLimitMegabytes = 200;
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, kLimitMegabytes);
    // Strict first: each threshold must stay below the next one up.
    webkit_memory_pressure_settings_set_strict_threshold(settings, 0.7);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, 0.5);
    webkit_memory_pressure_settings_set_kill_threshold(settings, 0);
    return settings;
}

}  // namespace

// The caller owns the returned context. With a data folder, site data and cache go to separate
// directories below "webview"; without one, the ephemeral manager keeps everything in memory.
WebKitWebContext* create_web_context(const std::optional<std::filesystem::path>& data_folder) {
    WebKitWebsiteDataManager* manager = nullptr;
    if (data_folder) {
        const std::string data = (*data_folder / "webview" / "data").string();
        const std::string cache = (*data_folder / "webview" / "cache").string();
        manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                  "base-cache-directory", cache.c_str(), nullptr);
    } else {
        manager = webkit_website_data_manager_new_ephemeral();
    }
    WebKitMemoryPressureSettings* pressure = web_process_memory_pressure();
    // The data manager and the pressure settings can only be given at construction, hence
    // g_object_new with properties. The context takes its own reference to the manager and its own
    // copy of the settings, so both local ones are released straight after.
    auto* context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                        "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    g_object_unref(manager);
    // One page that never navigates back or forward: no page cache, small memory caches.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // WebKit reads this list up to the null entry, so the terminator has to stay last.
    const char* languages[] = {"zh-CN", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    return context;
}

// The window is returned without being shown, so the caller can finish wiring the view first;
// bring_to_front is what shows it.
MainWindow create_main_window(WebKitWebContext* context, bool automated) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const std::string title(app::kProductName);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    set_app_icon(GTK_WINDOW(window));
    gtk_widget_set_name(window, std::string(app::kMainWindowLabel).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), app::kWindowWidth, app::kWindowHeight);
    GdkGeometry limits{};
    limits.min_width = app::kWindowMinWidth;
    limits.min_height = app::kWindowMinHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
    // Every way of closing ends here: destroying the window makes gtk_main return.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The content manager and the automation flag are fixed when the view is constructed and
    // cannot be set later. The view holds its own reference to the manager, and Bridge fetches
    // that same object from the view to register its message handler.
    auto* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                     "is-controlled-by-automation", static_cast<gboolean>(automated), nullptr));
    g_object_unref(content);
    // The settings belong to the view, so they are changed in place and not released.
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // Without a GPU, compositing would go through software GL; drawing on the
    // CPU directly starts sooner and keeps far less memory.
    if (!has_gpu_render_node()) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    // The page's own background (--bg in look.css) until its first frame, so nothing flashes.
    const GdkRGBA page_background{0xf7 / 255.0, 0xf6 / 255.0, 0xf3 / 255.0, 1.0};
    // GdkRGBA channels run from 0 to 1, so the byte 0xf7 becomes 247 / 255, about 0.969.
    webkit_web_view_set_background_color(view, &page_background);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    if (automated) {
        // The swapped connection passes the window as the first argument, so gtk_widget_destroy
        // acts on the window and not on the view that emitted the signal.
        g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    }
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    return {GTK_WINDOW(window), view};
}

void bring_to_front(GtkWindow* window) {
    gtk_window_deiconify(window);
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_present(window);
}

}  // namespace varnik::linux_host
