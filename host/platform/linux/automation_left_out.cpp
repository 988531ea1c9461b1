// Release builds: no WebDriver session can ever reach the window.
#include "automation.h"

namespace varnik::linux_host {

void allow_automation(WebKitWebContext*, WebKitWebView*) {}

}  // namespace varnik::linux_host
