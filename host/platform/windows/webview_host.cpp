/*
 * Brings the page up through a chain of callbacks: start asks for the environment, on_environment
 * for the controller, and on_controller registers the event handlers and adds the bridge script,
 * whose completion starts the first navigation. From then on serve answers the page's requests out
 * of the asset table, and its messages go to the bridge, which replies through post_json. A failed
 * environment or controller ends the chain with failed_. The callbacks capture `this`, so the host
 * has to outlive the ones still pending.
 */
#include "webview_host.h"

#include <shlwapi.h>

#include "asset_responses.h"
#include "com_callback.h"
#include "page_script.h"
#include "services/wide_text.h"
#include "webview_runtime.h"

namespace varnik {
namespace {

// Text the runtime allocated, freed with it.
std::string take_text(LPWSTR text) {
    // The callers begin with a null pointer and don't look at the getter's result, so a getter
    // that wrote nothing ends up here as empty text.
    if (text == nullptr) {
        return {};
    }
    std::string utf8 = from_wide(text);
    CoTaskMemFree(text);
    return utf8;
}

std::wstring origin_wide() { return to_wide(kPageOrigin); }

}  // namespace

WebViewHost::WebViewHost(HWND window, const AssetTable& assets, HostState& state,
                         WorkerPool& workers,
                         std::function<void(std::function<void()>)> to_ui_thread)
    : window_(window), assets_(assets), bridge_(*this, state, workers, std::move(to_ui_thread)) {}

WebViewHost::~WebViewHost() {
    // Null when start failed or the controller has not arrived yet. Close shuts the browser down
    // at once instead of leaving that to the last reference.
    if (controller_.value != nullptr) {
        controller_->Close();
    }
}

bool WebViewHost::start(const std::optional<std::filesystem::path>& data_folder,
                        std::function<void()> failed) {
    // Stored before anything is requested, because the callbacks below report through it.
    failed_ = std::move(failed);
    std::optional<std::filesystem::path> user_data;
    // Without a data folder this stays empty, and the runtime is given no folder and uses its
    // default.
    if (data_folder) {
        user_data = *data_folder / L"WebView2";
    }
    ComRef created(com_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [this](HRESULT result, ICoreWebView2Environment* environment) {
            return on_environment(result, environment);
        }));
    return create_webview_environment(user_data, created.value);
}

HRESULT WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
    if (FAILED(result) || environment == nullptr) {
        // The failure is reported through failed_, so the runtime itself still gets S_OK.
        failed_();
        return S_OK;
    }
    // A callback's argument is only lent for the length of the call; the added reference lets
    // environment_ keep it for serve.
    environment->AddRef();
    environment_.value = environment;
    ComRef created(com_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
        [this](HRESULT result, ICoreWebView2Controller* controller) {
            return on_controller(result, controller);
        }));
    if (FAILED(environment->CreateCoreWebView2Controller(window_, created.value))) {
        failed_();
    }
    return S_OK;
}

HRESULT WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
    // The order matters: the view is asked for only once the controller is known to be there. The
    // getter hands out a reference of its own, so view_ needs no AddRef, unlike the controller
    // below.
    if (FAILED(result) || controller == nullptr ||
        FAILED(controller->get_CoreWebView2(&view_.value))) {
        failed_();
        return S_OK;
    }
    controller->AddRef();
    controller_.value = controller;
    // Sizes from before the controller existed were ignored by resized, so the current client area
    // is read now.
    RECT area{};
    GetClientRect(window_, &area);
    resized(area);
    // Comes before the navigation, so that the first document is already served from the assets
    // and announced to the bridge.
    watch_page();
    // Navigates once the bridge script is in place for the first document.
    ComRef added(com_callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
        [this](HRESULT, LPCWSTR) {
            view_->Navigate((origin_wide() + L"/index.html").c_str());
            return S_OK;
        }));
    view_->AddScriptToExecuteOnDocumentCreated(kPageScript, added.value);
    return S_OK;
}

void WebViewHost::watch_page() {
    // WebResourceRequested is raised only for addresses that match a filter; without this one
    // serve would not be called.
    view_->AddWebResourceRequestedFilter((origin_wide() + L"/*").c_str(),
                                         COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // Each registration overwrites the token; no handler is removed singly, they stay as long as
    // the view.
    EventRegistrationToken token{};
    ComRef requested(com_callback<ICoreWebView2WebResourceRequestedEventHandler>(
        IID_ICoreWebView2WebResourceRequestedEventHandler,
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            return serve(args);
        }));
    view_->add_WebResourceRequested(requested.value, &token);

    // The main frame never leaves the page origin; a new document of it
    // starts a new page for the bridge.
    ComRef navigating(com_callback<ICoreWebView2NavigationStartingEventHandler>(
        IID_ICoreWebView2NavigationStartingEventHandler,
        [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            const std::string url = take_text(uri);
            const auto origin = std::string(kPageOrigin) + "/";
            if (url.starts_with("blob:" + origin)) {
                return S_OK;  // a file the page offers for download
            }
            if (!url.starts_with(origin)) {
                // Returns before on_navigation, since the current page stays and the bridge must
                // not start a new one.
                args->put_Cancel(TRUE);
                return S_OK;
            }
            bridge_.on_navigation();
            return S_OK;
        }));
    view_->add_NavigationStarting(navigating.value, &token);

    ComRef received(com_callback<ICoreWebView2WebMessageReceivedEventHandler>(
        IID_ICoreWebView2WebMessageReceivedEventHandler,
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            LPWSTR source = nullptr;
            LPWSTR json = nullptr;
            args->get_Source(&source);
            args->get_WebMessageAsJson(&json);
            const std::string source_url = take_text(source);
            bridge_.on_message(source_url, take_text(json));
            return S_OK;
        }));
    view_->add_WebMessageReceived(received.value, &token);

    // Links that would open a second window stay in the page.
    ComRef new_window(com_callback<ICoreWebView2NewWindowRequestedEventHandler>(
        IID_ICoreWebView2NewWindowRequestedEventHandler,
        [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            // Handled without a window being supplied, so none opens.
            args->put_Handled(TRUE);
            return S_OK;
        }));
    view_->add_NewWindowRequested(new_window.value, &token);
}

HRESULT WebViewHost::serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComRef<ICoreWebView2WebResourceRequest> request;
    LPWSTR uri = nullptr;
    if (FAILED(args->get_Request(&request.value)) || FAILED(request->get_Uri(&uri))) {
        return S_OK;
    }
    const auto response = asset_response(assets_, take_text(uri));
    // With no response set, the request goes on to the runtime's ordinary loading.
    if (!response) {
        return S_OK;
    }
    // The stream holds a copy of the bytes, so it may outlive `response`.
    ComRef stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(response->body.data()),
                                    static_cast<UINT>(response->body.size())));
    ComRef<ICoreWebView2WebResourceResponse> answer;
    if (stream.value != nullptr &&
        SUCCEEDED(environment_->CreateWebResourceResponse(
            stream.value, response->status, to_wide(response->reason).c_str(),
            to_wide(response->headers).c_str(), &answer.value))) {
        args->put_Response(answer.value);
    }
    return S_OK;
}

void WebViewHost::resized(const RECT& area) {
    if (controller_.value != nullptr) {
        controller_->put_Bounds(area);
    }
}

void WebViewHost::visibility_changed(bool visible) {
    if (controller_.value != nullptr) {
        controller_->put_IsVisible(visible ? TRUE : FALSE);
    }
    // Sent even when there is no controller yet.
    bridge_.emit("window-visibility", {{"visible", visible}});
}

void WebViewHost::post_json(const std::string& json) {
    // Messages from before the view exists are dropped, not queued.
    if (view_.value != nullptr) {
        view_->PostWebMessageAsJson(to_wide(json).c_str());
    }
}

}  // namespace varnik
