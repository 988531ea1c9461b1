#pragma once

#include <gio/gio.h>

#include <map>
#include <memory>
#include <string>

namespace varnik::linux_host {

// Shows notifications through the session bus's freedesktop notification
// service. It asks the service once what it draws, and escapes a body only
// for a service that reads it as markup. Without a bus or a service a
// notification is dropped silently.
class DesktopNotifier : public std::enable_shared_from_this<DesktopNotifier> {
  public:
    // Connects to the session bus in the background.
    static std::shared_ptr<DesktopNotifier> connect(std::string app_name);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // A newer notification with the same non-empty tag replaces the older.
    void show(const std::string& title, const std::string& body, const std::string& tag);
    // The service has said what it draws.
    bool knows_capabilities() const { return knows_capabilities_; }

  private:
    explicit DesktopNotifier(std::string app_name) : app_name_(std::move(app_name)) {}
    static void on_bus(GObject*, GAsyncResult* result, gpointer data);
    static void on_capabilities(GObject* source, GAsyncResult* result, gpointer data);
    static void on_notified(GObject* source, GAsyncResult* result, gpointer data);

    std::string app_name_;
    GDBusConnection* bus_ = nullptr;
    // Until the service answers, bodies are escaped: the safe side for a
    // service that reads markup.
    bool body_markup_ = true;
    bool knows_capabilities_ = false;
    std::map<std::string, guint32> ids_by_tag_;
};

}  // namespace varnik::linux_host
