#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "WebView2.h"

namespace varnik {

// Starts creating a WebView2 environment over the installed runtime; the
// handler is called from the message loop of this thread. False when no
// runtime is installed or it could not be started.
bool create_webview_environment(
    const std::optional<std::filesystem::path>& user_data_folder,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created);

}  // namespace varnik
