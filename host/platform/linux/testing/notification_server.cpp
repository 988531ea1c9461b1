// A stand-in desktop notification service for the end-to-end suite: it owns
// the freedesktop notification name on the session bus and prints every
// notification it is sent, and every question for its capabilities, as one
// JSON line on standard output.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

// GDBus checks incoming calls against this description and turns away unknown methods and wrong
// argument types, so on_call can unpack without checking.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Counted up before use, so the first id is 1; in Notify's replaces argument 0 means a new
// notification.
guint32 last_id = 0;

// std::endl flushes, so a reader on a pipe gets each line at once.
void print_line(const nlohmann::json& line) { std::cout << line.dump() << std::endl; }

// Each branch must finish the invocation, or the caller waits for its reply until it times out.
void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    const std::string name(method);
    if (name == "Notify") {
        const gchar* app_name = nullptr;
        guint32 replaces = 0;
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        // The & strings point into `parameters` and are not freed; a null pointer skips a value,
        // here the icon, actions, hints and timeout.
        g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app_name, &replaces, nullptr, &summary,
                      &body, nullptr, nullptr, nullptr);
        // Two new notifications get 1 and 2; one replacing 1 then gets 1 back, and the next new
        // one gets 3.
        const guint32 id = replaces != 0 ? replaces : ++last_id;
        print_line({{"event", "notify"},
                    {"id", id},
                    {"appName", app_name},
                    {"replacesId", replaces},
                    {"summary", summary},
                    {"body", body}});
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (name == "GetCapabilities") {
        // What the service draws: "body" unless VARNIK_NOTIFY_CAPABILITIES
        // lists others, separated by commas.
        const char* listed = std::getenv("VARNIK_NOTIFY_CAPABILITIES");
        // "body,actions" gives two entries; a variable set to nothing gives an empty list, not the
        // default.
        gchar** capabilities = g_strsplit(listed != nullptr ? listed : "body", ",", -1);
        print_line({{"event", "capabilities"}});
        // ^as copies the strings, so the array can be freed right after.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        g_strfreev(capabilities);
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "e2e", "varnik", "1", "1.2"));
    } else {
        // CloseNotification, the one declared method left, gets an empty reply.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// Runs before the name is requested, so the object is already there when the first caller reaches
// it.
void on_bus(GDBusConnection* bus, const gchar*, gpointer) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                      &vtable, nullptr, nullptr, nullptr);
    // The registration holds its own reference to the interface.
    g_dbus_node_info_unref(node);
}

void on_name(GDBusConnection*, const gchar*, gpointer) { print_line({{"event", "ready"}}); }

// Also called when the session bus cannot be reached or another service holds the name.
void on_name_lost(GDBusConnection*, const gchar*, gpointer) {
    std::fprintf(stderr, "could not own the notification name\n");
    std::exit(EXIT_FAILURE);
}

// Runs from the main loop, not in signal context, so ordinary GLib calls are allowed.
gboolean on_stop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, on_stop, loop);
    g_unix_signal_add(SIGINT, on_stop, loop);
    const guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications",
                                       G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name, on_name_lost,
                                       nullptr, nullptr);
    g_main_loop_run(loop);
    g_bus_unown_name(owner);
    g_main_loop_unref(loop);
    return EXIT_SUCCESS;
}
