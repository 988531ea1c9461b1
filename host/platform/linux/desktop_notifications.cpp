#include "desktop_notifications.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/app_description.h"

namespace varnik::linux_host {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";

// Lives as long as the web view.
struct Notifier : std::enable_shared_from_this<Notifier> {
    GDBusConnection* bus = nullptr;
    // The service's id of the last notification shown for each tag, so a
    // newer notification with the same tag replaces the older one.
    std::map<std::string, guint32> ids_by_tag;

    ~Notifier() {
        if (bus != nullptr) {
            g_object_unref(bus);
        }
    }
};

// Answers from the bus may arrive after the view, and its notifier, are gone.
using WeakNotifier = std::weak_ptr<Notifier>;

struct PendingNotify {
    WeakNotifier notifier;
    std::string tag;
};

bool inside_app_origin(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr &&
           std::string_view(uri).starts_with(std::string(app::kAssetOrigin) + "/");
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<WeakNotifier> weak(static_cast<WeakNotifier*>(data));
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    if (bus == nullptr) {
        return;
    }
    if (const auto notifier = weak->lock()) {
        notifier->bus = bus;
    } else {
        g_object_unref(bus);
    }
}

void on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotify> pending(static_cast<PendingNotify*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr) {
        return;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    const auto notifier = pending->notifier.lock();
    if (notifier && !pending->tag.empty()) {
        notifier->ids_by_tag[pending->tag] = id;
    }
}

gboolean on_show_notification(WebKitWebView* view, WebKitNotification* notification,
                              gpointer data) {
    auto* notifier = static_cast<Notifier*>(data);
    if (notifier->bus == nullptr || !inside_app_origin(view)) {
        return TRUE;
    }
    const char* tag = webkit_notification_get_tag(notification);
    const std::string tag_text = tag != nullptr ? tag : "";
    guint32 replaces = 0;
    if (const auto found = notifier->ids_by_tag.find(tag_text);
        !tag_text.empty() && found != notifier->ids_by_tag.end()) {
        replaces = found->second;
    }
    const char* title = webkit_notification_get_title(notification);
    const char* body = webkit_notification_get_body(notification);
    // Servers may read the body as markup; a contact's name must show as typed.
    gchar* escaped_body = g_markup_escape_text(body != nullptr ? body : "", -1);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    const gchar* const no_actions[] = {nullptr};
    const std::string app_name(app::kProductName);
    GVariant* parameters =
        g_variant_new("(susss^asa{sv}i)", app_name.c_str(), replaces, "",
                      title != nullptr ? title : "", escaped_body, no_actions, &hints, -1);
    g_free(escaped_body);
    g_dbus_connection_call(notifier->bus, kService, kObjectPath, kService, "Notify", parameters,
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_notified,
                           new PendingNotify{notifier->weak_from_this(), tag_text});
    return TRUE;
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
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
    g_list_free(allowed);
    webkit_security_origin_unref(origin);
}

}  // namespace

void show_notifications_on_desktop(WebKitWebContext* context, WebKitWebView* view) {
    auto* owner = new std::shared_ptr<Notifier>(std::make_shared<Notifier>());
    Notifier* notifier = owner->get();
    g_object_set_data_full(G_OBJECT(view), "varnik-notifier", owner, [](gpointer data) {
        delete static_cast<std::shared_ptr<Notifier>*>(data);
    });
    g_signal_connect(context, "initialize-notification-permissions",
                     G_CALLBACK(on_initialize_permissions), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), notifier);
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, new WeakNotifier(*owner));
}

}  // namespace varnik::linux_host
