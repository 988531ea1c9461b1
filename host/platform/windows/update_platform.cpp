/*
 * Connects the portable update code to Windows: it finds the running program, writes the installer
 * script and starts it through cmd.exe. windows_update_environment bundles these steps as hooks;
 * its install hook gathers the places first and passes them to start_installer with the real
 * process starter. Paths are converted and cleaned before they reach the script or the command
 * line.
 */
#include "update_platform.h"

#include <chrono>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/update_installer_script.h"
#include "file_contents.h"
#include "services/wide_text.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;

// A result as long as the buffer means that the path was cut off, so the buffer doubles, from 260
// to 520 characters and on, until the path fits with room for its null.
std::optional<fs::path> running_program() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < name.size()) {
            return fs::path(std::wstring(name.data(), length));
        }
        name.resize(name.size() * 2);
    }
}

std::optional<std::string> cleaned(const fs::path& path) {
    const std::string text = from_wide(path.native());
    if (text.empty()) {
        return std::nullopt;
    }
    return clean_path(text);
}

// Nothing when the variable is not set; set but empty is an empty text.
std::optional<std::string> environment_text(const wchar_t* name) {
    // Clears an older error, as a size of 0 is told apart from a missing variable only by the last
    // error.
    SetLastError(ERROR_SUCCESS);
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                        : std::optional<std::string>("");
    }
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    // The first size counts the null and this length does not, so a good read is shorter. A value
    // that grew between the two calls does not fit and is treated as empty.
    return from_wide(std::wstring_view(value.data(), length < size ? length : 0));
}

}  // namespace

InstallerPlaces installer_places() {
    InstallerPlaces places;
    places.process_id = GetCurrentProcessId();
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    // A length above MAX_PATH is the size needed, not text that was written. The folder then stays
    // empty, and start_installer refuses it.
    if (length > 0 && length <= MAX_PATH) {
        places.temporary_folder = fs::path(std::wstring(temporary, length));
    }
    const auto root = environment_text(L"SystemRoot");
    // Null stands for a variable that is not set and selects the default folder; an empty value is
    // passed on as it is.
    places.windows_folder = windows_folder(root ? root->c_str() : nullptr);
    return places;
}

wire::Result<bool> start_installer(const fs::path& program, const fs::path& downloaded,
                                   const InstallerPlaces& places, const ProcessStarter& start) {
    using R = wire::Result<bool>;
    const auto cleaned_program = cleaned(program);
    const auto cleaned_download = cleaned(downloaded);
    if (!cleaned_program || !cleaned_download || places.temporary_folder.empty()) {
        return R::failure("路径无效");
    }
    // The name carries the process id, so programs running at the same time write different
    // scripts: process 17 writes qx-update-17.ps1.
    const auto script = cleaned(places.temporary_folder /
                                ("qx-update-" + std::to_string(places.process_id) + ".ps1"));
    if (!script) {
        return R::failure("路径无效");
    }
    // The script must be on disk before the command that names it is started.
    if (!replace_file_contents(fs::path(to_wide(*script)),
                               installer_script_bytes(places.process_id, *cleaned_download,
                                                      *cleaned_program, *script))) {
        return R::failure("无法准备更新");
    }
    const auto arguments = installer_command_arguments(places.windows_folder, *script);
    if (!arguments) {
        return R::failure(arguments.error());
    }
    if (!start(L"cmd.exe " + to_wide(arguments.value()), to_wide(places.windows_folder))) {
        return R::failure("无法启动更新");
    }
    return true;
}

UpdateEnvironment windows_update_environment(HWND window, std::optional<fs::path> data_folder,
                                             std::function<void(int percent)> progress) {
    UpdateEnvironment environment;
    environment.unix_millis = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    environment.executable_path = running_program;
    environment.data_folder = [folder = std::move(data_folder)] { return folder; };
    environment.looks_executable = starts_like_windows_executable;
    // The places are looked up at each install, not when the environment is built, so the current
    // SystemRoot counts.
    environment.install = [](const fs::path& program, const fs::path& downloaded) {
        return start_installer(program, downloaded, installer_places(), start_hidden);
    };
    environment.progress = std::move(progress);
    // Returns at once and asks the window to close 400 ms later. The detached thread holds only
    // the handle's value, and posting the message leaves the closing to the window's own thread.
    environment.exit_soon = [window] {
        std::thread([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            PostMessageW(window, WM_CLOSE, 0, 0);
        }).detach();
    };
    return environment;
}

}  // namespace varnik
