/*
 * Decides which downloads may proceed and where they are saved. Each download started in the
 * context is checked first: one that is not a blob of the app's origin is cancelled, and the
 * others get a destination handler. That handler reserves a free name by creating an empty file
 * and then lets WebKit write over it.
 */
#include "downloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/app_description.h"
#include "core/download_name.h"

namespace varnik::linux_host {
namespace {

// GLib returns null when the desktop has no download directory configured, and the home folder's
// "Downloads" is used then. The configured string belongs to GLib and is not freed.
std::filesystem::path download_folder() {
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (configured != nullptr) {
        return configured;
    }
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

// Creates the file only when it does not exist yet; the download then writes into it.
bool create_new_file(const std::filesystem::path& path) {
    // O_EXCL makes the existence check and the creation one step, so two programs cannot both
    // claim the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// TRUE means the destination has been settled here, and it is returned after a cancel too.
gboolean decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
    const auto folder = download_folder();
    std::error_code ignored;
    // The error is not examined because a folder that could not be made shows up next, when
    // create_new_file cannot open a file in it.
    std::filesystem::create_directories(folder, ignored);
    const auto path = claim_download_path(
        folder, safe_download_name(suggested != nullptr ? suggested : ""), create_new_file);
    if (!path) {
        webkit_download_cancel(download);
        return TRUE;
    }
    // The destination is given as a URI, so a space in the name becomes %20. The conversion
    // returns null for a path that is not absolute.
    gchar* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
    if (uri == nullptr) {
        webkit_download_cancel(download);
        return TRUE;
    }
    // The name was claimed by creating an empty file; the download fills that file.
    webkit_download_set_allow_overwrite(download, TRUE);
    // Overwriting has to be allowed for this download because the claimed file already exists at
    // the destination.
    webkit_download_set_destination(download, uri);
    g_free(uri);
    return TRUE;
}

bool from_app_page(WebKitDownload* download) {
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    const std::string blob_prefix = "blob:" + std::string(app::kAssetOrigin) + "/";
    return uri != nullptr && std::string_view(uri).starts_with(blob_prefix);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    if (!from_app_page(download)) {
        // Cancelling at the start means no destination is chosen and no file is created for it.
        webkit_download_cancel(download);
        return;
    }
    g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
}

}  // namespace

void save_downloads_to_user_folder(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace varnik::linux_host
