#pragma once

#include <webkit2/webkit2.h>

namespace varnik::linux_host {

// Lets WebKitWebDriver drive the main window: the context accepts an
// automation session, names itself as the browser the driver asked for, and
// hands the session the one view (built with is-controlled-by-automation).
void allow_automation(WebKitWebContext* context, WebKitWebView* main_view);

}  // namespace varnik::linux_host
