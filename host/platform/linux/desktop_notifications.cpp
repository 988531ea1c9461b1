/*
 * Routes the web view's notifications to a DesktopNotifier that lives as long as the view.
 * Permission is granted to the app's origin in two places: up front when the context initialises
 * its permissions, and again if the page asks. Each notification shown then passes its title, body
 * and tag to the notifier.
 */
#include "desktop_notifications.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/app_description.h"
#include "desktop_notifier.h"

namespace varnik::linux_host {
namespace {

bool inside_app_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr &&
           std::string_view(uri).starts_with(std::string(app::kAssetOrigin) + "/");
}

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// TRUE stops WebKit from showing the notification itself. It is returned for a page outside the
// origin too, so that page's notification is dropped.
gboolean on_show_notification(WebKitWebView* view, WebKitNotification* notification,
                              gpointer data) {
    if (inside_app_origin(view)) {
        static_cast<DesktopNotifier*>(data)->show(
            text_or_empty(webkit_notification_get_title(notification)),
            text_or_empty(webkit_notification_get_body(notification)),
            text_or_empty(webkit_notification_get_tag(notification)));
    }
    return TRUE;
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
    // FALSE passes the request on, and WebKit denies a permission request that nobody handles.
    if (!WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) || !inside_app_origin(view)) {
        return FALSE;
    }
    webkit_permission_request_allow(request);
    return TRUE;
}

void on_initialize_permissions(WebKitWebContext* context, gpointer) {
    const std::string origin_uri = std::string(app::kAssetOrigin) + "/";
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(origin_uri.c_str());
    GList* allowed = g_list_append(nullptr, origin);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    // g_list_free releases only the list cells, so the origin needs its own unref.
    g_list_free(allowed);
    webkit_security_origin_unref(origin);
}

}  // namespace

// Call this before the page loads, so that the handlers are connected when the context asks for
// its initial permissions.
void show_notifications_on_desktop(WebKitWebContext* context, WebKitWebView* view) {
    // Lives as long as the web view.
    auto* owner = new std::shared_ptr<DesktopNotifier>(
        DesktopNotifier::connect(std::string(app::kProductName)));
    // Object data holds a plain pointer, hence the shared_ptr on the heap. Deleting it with the
    // view drops this reference, while bus calls still in flight hold only weak ones.
    g_object_set_data_full(G_OBJECT(view), "varnik-notifier", owner, [](gpointer data) {
        delete static_cast<std::shared_ptr<DesktopNotifier>*>(data);
    });
    g_signal_connect(context, "initialize-notification-permissions",
                     G_CALLBACK(on_initialize_permissions), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), owner->get());
}

}  // namespace varnik::linux_host
