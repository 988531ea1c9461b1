#pragma once

#include <webkit2/webkit2.h>

namespace varnik::linux_host {

// The page's notifications become the desktop's own, through the session
// bus's freedesktop notification service. The app's own origin is allowed to
// notify from the start, so reminders re-armed after a restart can show
// without a prompt. Without a bus or a service a notification is dropped
// silently.
void show_notifications_on_desktop(WebKitWebContext* context, WebKitWebView* view);

}  // namespace varnik::linux_host
