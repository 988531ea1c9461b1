#include "automation.h"

#include <string>

#include "core/app_description.h"

namespace varnik::linux_host {
namespace {

WebKitWebView* hand_over_main_view(WebKitAutomationSession*, gpointer view) {
    return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(app::kProductName).c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(hand_over_main_view), view);
}

}  // namespace

void allow_automation(WebKitWebContext* context, WebKitWebView* main_view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), main_view);
}

}  // namespace varnik::linux_host
