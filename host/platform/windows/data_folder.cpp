/*
 * Asks Windows for the user's roaming folder and appends the application identifier. The path is
 * only built, and the folder itself is not created here.
 */
#include "data_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "core/app_description.h"

namespace varnik {

std::optional<std::filesystem::path> windows_data_folder() {
    PWSTR roaming = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        // The buffer is to be freed after a failure too; a null pointer is accepted.
        CoTaskMemFree(roaming);
        return std::nullopt;
    }
    std::filesystem::path folder(roaming);
    CoTaskMemFree(roaming);
    return folder / std::string(app::kIdentifier);
}

}  // namespace varnik
