/*
 * Asks for a path with the system's save dialog and writes the text there. chosen_path() keeps
 * three outcomes apart, and save_text_file() turns them into a failure, false or the result of the
 * write. The call blocks until the dialog closes, and COM must be initialised on the calling
 * thread.
 */
#include "save_dialog.h"

#include <windows.h>

#include <shobjidl.h>

#include "com_ref.h"
#include "file_contents.h"
#include "services/wide_text.h"

namespace varnik {
namespace {

// The chosen path; empty when cancelled, nothing when the dialog failed.
std::optional<std::wstring> chosen_path(const std::string& default_name) {
    ComRef<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog.value)))) {
        return std::nullopt;
    }
    const COMDLG_FILTERSPEC filter{L"CSV", L"*.csv"};
    dialog.value->SetTitle(L"导出推荐司机");
    dialog.value->SetFileTypes(1, &filter);
    dialog.value->SetDefaultExtension(L"csv");
    dialog.value->SetFileName(to_wide(default_name).c_str());
    const HRESULT shown = dialog.value->Show(nullptr);
    // Cancelling arrives as a failed HRESULT, so it is picked out before the general failure test.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return std::wstring();
    }
    ComRef<IShellItem> item;
    PWSTR path = nullptr;
    // The order matters: there is no result to fetch unless Show succeeded, and no item to ask for
    // its path unless GetResult did.
    if (FAILED(shown) || FAILED(dialog.value->GetResult(&item.value)) ||
        FAILED(item.value->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return std::nullopt;
    }
    std::wstring chosen(path);
    // The shell allocates the path and the caller frees it, after the copy.
    CoTaskMemFree(path);
    return chosen;
}

}  // namespace

wire::Result<nlohmann::json> save_text_file(const std::string& default_name,
                                            const std::string& contents) {
    using R = wire::Result<nlohmann::json>;
    const auto path = chosen_path(default_name);
    if (!path) {
        return R::failure("保存失败");
    }
    // Empty means cancelled, which is an answer and not an error.
    if (path->empty()) {
        return nlohmann::json(false);
    }
    if (!replace_file_contents(std::filesystem::path(*path), contents)) {
        return R::failure("保存失败");
    }
    return nlohmann::json(true);
}

}  // namespace varnik
