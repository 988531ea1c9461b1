#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "WebView2.h"
#include "com_ref.h"
#include "core/assets.h"
#include "main_window.h"
#include "page_bridge.h"

namespace varnik {

// The main window's WebView2: the embedded UI served under the page origin,
// no navigation away from it, and the bridge on WebView2's message channel.
class WebViewHost final : public WindowContent, public WebPage {
  public:
    WebViewHost(HWND window, const AssetTable& assets, HostState& state, WorkerPool& workers,
                std::function<void(std::function<void()>)> to_ui_thread);
    ~WebViewHost() override;
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;

    // Starts the runtime with its user data inside `data_folder`; `failed`
    // runs from the loop if it cannot start later on. False when no runtime
    // is installed.
    bool start(const std::optional<std::filesystem::path>& data_folder,
               std::function<void()> failed);

    void emit(std::string_view event, const nlohmann::json& payload) {
        bridge_.emit(event, payload);
    }

    void resized(const RECT& area) override;
    void visibility_changed(bool visible) override;
    void post_json(const std::string& json) override;

  private:
    HRESULT on_environment(HRESULT result, ICoreWebView2Environment* environment);
    HRESULT on_controller(HRESULT result, ICoreWebView2Controller* controller);
    void watch_page();
    HRESULT serve(ICoreWebView2WebResourceRequestedEventArgs* args);

    HWND window_;
    const AssetTable& assets_;
    PageBridge bridge_;
    std::function<void()> failed_;
    ComRef<ICoreWebView2Environment> environment_;
    ComRef<ICoreWebView2Controller> controller_;
    ComRef<ICoreWebView2> view_;
};

}  // namespace varnik
