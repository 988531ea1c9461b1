/*
 * Sends desktop notifications over D-Bus without blocking. Connecting starts a chain in which the
 * bus arrives, the service is asked for its capabilities, and the answer decides whether bodies
 * are escaped. Showing sends a Notify call whose reply carries an id, kept by tag so that a later
 * notification can replace the earlier one. Each callback holds the notifier weakly and does
 * nothing to it once it has gone.
 */
#include "desktop_notifier.h"

#include <string_view>

namespace varnik::linux_host {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";

// Answers from the bus may arrive after the notifier is gone.
using WeakNotifier = std::weak_ptr<DesktopNotifier>;

// Carries the tag across the asynchronous call, since the id to store under it is known only when
// the reply arrives.
struct PendingNotify {
    WeakNotifier notifier;
    std::string tag;
};

}  // namespace

std::shared_ptr<DesktopNotifier> DesktopNotifier::connect(std::string app_name) {
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr, because show calls weak_from_this.
    std::shared_ptr<DesktopNotifier> notifier(new DesktopNotifier(std::move(app_name)));
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, new WeakNotifier(notifier));
    return notifier;
}

DesktopNotifier::~DesktopNotifier() {
    if (bus_ != nullptr) {
        g_object_unref(bus_);
    }
}

void DesktopNotifier::on_bus(GObject*, GAsyncResult* result, gpointer data) {
    // Takes over the heap pointer first, so that every return below frees it.
    const std::unique_ptr<WeakNotifier> weak(static_cast<WeakNotifier*>(data));
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    if (bus == nullptr) {
        return;
    }
    const auto notifier = weak->lock();
    if (!notifier) {
        // The finished call gave us a reference to the bus; with no notifier left to own it, it is
        // released here.
        g_object_unref(bus);
        return;
    }
    // From here on show can send, even before the capabilities are known; body_markup_ is still
    // true then, so bodies go out escaped.
    notifier->bus_ = bus;
    // GDBus checks the reply against "(as)" and reports a mismatch as an error, so on_capabilities
    // can unpack any reply it gets. A timeout of -1 means the library's default.
    g_dbus_connection_call(bus, kService, kObjectPath, kService, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           on_capabilities, new WeakNotifier(*weak));
}

void DesktopNotifier::on_capabilities(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<WeakNotifier> weak(static_cast<WeakNotifier*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr) {
        return;
    }
    bool body_markup = false;
    GVariantIter* capabilities = nullptr;
    g_variant_get(reply, "(as)", &capabilities);
    const gchar* capability = nullptr;
    // The "&s" format lends each string without copying, so nothing is freed per round. Once one
    // entry matches, the flag stays true whatever follows.
    while (g_variant_iter_loop(capabilities, "&s", &capability)) {
        body_markup = body_markup || std::string_view(capability) == "body-markup";
    }
    g_variant_iter_free(capabilities);
    g_variant_unref(reply);
    if (const auto notifier = weak->lock()) {
        notifier->body_markup_ = body_markup;
        notifier->knows_capabilities_ = true;
    }
}

void DesktopNotifier::on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<PendingNotify> pending(static_cast<PendingNotify*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr) {
        return;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    const auto notifier = pending->notifier.lock();
    // Untagged notifications are never stored, so they can neither replace nor be replaced.
    if (notifier && !pending->tag.empty()) {
        notifier->ids_by_tag_[pending->tag] = id;
    }
}

void DesktopNotifier::show(const std::string& title, const std::string& body,
                           const std::string& tag) {
    if (bus_ == nullptr) {
        return;
    }
    // In the notification protocol 0 asks for a new notification. If tag "a" was answered with id
    // 7, the next show with "a" sends 7 and takes its place.
    guint32 replaces = 0;
    if (const auto found = ids_by_tag_.find(tag); !tag.empty() && found != ids_by_tag_.end()) {
        replaces = found->second;
    }
    // A contact's name must show as typed.
    gchar* shown_body =
        body_markup_ ? g_markup_escape_text(body.c_str(), -1) : g_strdup(body.c_str());
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    const gchar* const no_actions[] = {nullptr};
    // The builder is consumed here, giving an empty hints dictionary, and the null-terminated
    // array gives an empty action list. The final -1 leaves the display time to the service.
    GVariant* parameters = g_variant_new("(susss^asa{sv}i)", app_name_.c_str(), replaces, "",
                                         title.c_str(), shown_body, no_actions, &hints, -1);
    // The message has copied the text by now, and both the escaped and the plain body came from
    // GLib's allocator, so one g_free suits either.
    g_free(shown_body);
    // The call takes over the floating parameters, so they are not released here.
    g_dbus_connection_call(bus_, kService, kObjectPath, kService, "Notify", parameters,
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_notified,
                           new PendingNotify{weak_from_this(), tag});
}

}  // namespace varnik::linux_host
