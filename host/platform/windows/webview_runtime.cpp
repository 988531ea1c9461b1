// Finds the installed WebView2 runtime without the SDK's loader. The loader
// comes as a DLL, which would have to sit beside the program, or as a static
// library built by MSVC for MSVC's runtime (its security cookie, guard
// checks and thread-safe statics), which mingw-w64 cannot link. So the host
// does what the runtime's distribution notes describe: the Evergreen
// runtime's version ("pv") under the EdgeUpdate client key, machine-wide in
// the 32-bit registry view or for this user, and its folder, which the
// installer records beside it, holding the engine's DLL whose entry point
// creates the environment.
#include "webview_runtime.h"

#include <string>

namespace varnik {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kRuntimeGuid = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* kEngineEntry = "CreateWebViewEnvironmentWithOptionsInternal";

using CreateEnvironment = HRESULT(STDMETHODCALLTYPE*)(
    bool check_running_instance, int runtime_kind, PCWSTR user_data_folder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created);

std::wstring registry_text(HKEY root, const std::wstring& key, const wchar_t* name, DWORD view) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ | view, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return value;
}

// The engine DLL of the runtime registered under `root`, when one is.
std::optional<fs::path> registered_engine(HKEY root, DWORD view) {
    const std::wstring base = L"SOFTWARE\\Microsoft\\EdgeUpdate\\";
    const std::wstring version =
        registry_text(root, base + L"Clients\\" + kRuntimeGuid, L"pv", view);
    if (version.empty() || version == L"0.0.0.0") {
        return std::nullopt;
    }
    const std::wstring folder =
        registry_text(root, base + L"ClientState\\" + kRuntimeGuid, L"EBWebView", view);
    if (folder.empty()) {
        return std::nullopt;
    }
    fs::path engine = fs::path(folder) / L"x64" / L"EmbeddedBrowserWebView.dll";
    std::error_code error;
    if (!fs::is_regular_file(engine, error)) {
        return std::nullopt;
    }
    return engine;
}

std::optional<fs::path> installed_engine() {
    if (auto machine = registered_engine(HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY)) {
        return machine;
    }
    return registered_engine(HKEY_CURRENT_USER, 0);
}

}  // namespace

bool create_webview_environment(
    const std::optional<fs::path>& user_data_folder,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
    const auto engine = installed_engine();
    if (!engine) {
        return false;
    }
    HMODULE library = LoadLibraryExW(engine->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        return false;
    }
    // Stays loaded for the life of the process, as the engine expects.
    // Through void (*)(), the one function type any other may be cast from.
    auto create = reinterpret_cast<CreateEnvironment>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, kEngineEntry)));
    if (create == nullptr) {
        return false;
    }
    const std::wstring folder = user_data_folder ? user_data_folder->wstring() : std::wstring();
    return SUCCEEDED(create(true, 0, folder.empty() ? nullptr : folder.c_str(), nullptr, created));
}

}  // namespace varnik
