#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/update_service.h"

namespace varnik {

// Where the installer goes and runs: this process's id, the user's temporary
// folder and the Windows folder.
struct InstallerPlaces {
    std::uint64_t process_id = 0;
    std::filesystem::path temporary_folder;
    std::string windows_folder;
};
InstallerPlaces installer_places();

// Starts a program from its command line in a folder, hidden, not waited for.
using ProcessStarter =
    std::function<bool(const std::wstring& command_line, const std::wstring& folder)>;

// Writes the installer script as "qx-update-<pid>.ps1" in the temporary
// folder and has cmd.exe start it through PowerShell; the error is the text
// shown to the user.
wire::Result<bool> start_installer(const std::filesystem::path& program,
                                   const std::filesystem::path& downloaded,
                                   const InstallerPlaces& places, const ProcessStarter& start);

// The update logic's view of Windows: the module's own file, PE programs,
// the PowerShell installer, and a close of `window` once it is started.
UpdateEnvironment windows_update_environment(HWND window,
                                             std::optional<std::filesystem::path> data_folder,
                                             std::function<void(int percent)> progress);

}  // namespace varnik
