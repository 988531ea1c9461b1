/*
 * Builds the settings and the callbacks through which the update logic acts on Linux. Installing
 * writes the shell script to a temporary file and starts it with this process's id and the paths
 * involved; the script then waits for this process to end, so a quit has to follow. Progress and
 * quitting go to the GLib main loop as idle callbacks, whichever thread asks for them.
 */
#include "update_platform.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "build_settings.h"
#include "core/update_installer_script.h"
#include "core/update_url.h"
#include "running_program.h"
#include "update_installer.h"

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

// Runs in the child before the shell starts. The script has to outlive the host, so it gets a
// session of its own.
void start_new_session(gpointer) { setsid(); }

// A fresh file created exclusively (mode 0600) under a random name: a name
// guessed in the shared temporary folder cannot hand the script to a file
// someone else prepared.
std::optional<fs::path> write_installer_script() {
    gchar* name = nullptr;
    const gint fd = g_file_open_tmp("qx-update-XXXXXX.sh", &name, nullptr);
    if (fd < 0) {
        return std::nullopt;
    }
    // GLib allocated the name; the owner frees it on each return below, after fs::path has made
    // its own copy.
    const std::unique_ptr<gchar, decltype(&g_free)> owned(name, &g_free);
    const std::string_view text = linux_installer_script();
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        // An interrupted write stored nothing and is simply repeated. A short one moves the offset
        // on: if 1000 of 1500 bytes went out, the next call starts at byte 1000 and asks for 500.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    // Closing can report a late write error, so it counts as well. A script cut short must not be
    // run, and its file is removed.
    if (close(fd) != 0 || written != text.size()) {
        unlink(name);
        return std::nullopt;
    }
    return fs::path(name);
}

wire::Result<bool> start_installer(const fs::path& program, const fs::path& downloaded) {
    using R = wire::Result<bool>;
    const auto cleaned_program = clean_path(program.string());
    const auto cleaned_download = clean_path(downloaded.string());
    // Checked before the script is written, so a bad path leaves no temporary file behind.
    if (!cleaned_program || !cleaned_download) {
        return R::failure("路径无效");
    }
    const auto script = write_installer_script();
    if (!script) {
        return R::failure("无法准备更新");
    }
    const auto cleaned_script = clean_path(script->string());
    if (!cleaned_script) {
        std::error_code ignored;
        fs::remove(*script, ignored);
        return R::failure("路径无效");
    }
    const std::string pid = std::to_string(getpid());
    std::string shell = "/bin/sh";
    // After the shell and the script file come the script's $1 to $4: process id, download,
    // program, and the script again so that it can delete itself. The array only borrows these
    // strings' buffers, so they must stay alive and unchanged until the spawn call returns.
    std::array<char*, 7> argv = {shell.data(),
                                 const_cast<char*>(cleaned_script->c_str()),
                                 const_cast<char*>(pid.c_str()),
                                 const_cast<char*>(cleaned_download->c_str()),
                                 const_cast<char*>(cleaned_program->c_str()),
                                 const_cast<char*>(cleaned_script->c_str()),
                                 nullptr};
    // Without DO_NOT_REAP the child is detached and reaped by GLib.
    if (!g_spawn_async(g_get_tmp_dir(), argv.data(), nullptr, G_SPAWN_DEFAULT, start_new_session,
                       nullptr, nullptr, nullptr)) {
        return R::failure("无法启动更新");
    }
    return true;
}

}  // namespace

UpdateSettings linux_update_settings() {
    UpdateSettings settings;
    settings.origin = std::string(build_settings::kUpdateOrigin);
    settings.host = origin_host(settings.origin);
    // A build without a key leaves public_key at its default.
    if (build_settings::kHasUpdatePublicKey) {
        settings.public_key = build_settings::kUpdatePublicKey;
    }
    settings.client.extra_ca_pem = std::string(build_settings::kExtraCaPem);
    settings.local_code = build_settings::kVersionCode;
    settings.local_name = std::string(build_settings::kVersionName);
    return settings;
}

UpdateEnvironment linux_update_environment(
    Bridge& bridge, const std::optional<std::filesystem::path>& data_folder) {
    UpdateEnvironment environment;
    environment.unix_millis = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    environment.executable_path = [] { return program_behind("/proc/self/exe"); };
    // The folder is captured by value because the callback outlives this call, whose parameter is
    // only a reference.
    environment.data_folder = [data_folder] { return data_folder; };
    environment.looks_executable = [](std::string_view head) {
        // The comparison covers length too, so the caller must pass exactly the first four bytes
        // of the file; a longer head does not match. The literal is split because "\x7FE" would be
        // read as one longer hex escape.
        return head ==
               "\x7F"
               "ELF";
    };
    environment.install = start_installer;
    environment.progress = [&bridge](int percent) {
        struct Event {
            Bridge* bridge;
            int percent;
        };
        // The event lives on the heap until the main loop has run the callback, and the destroy
        // function then frees it. The bridge is held by pointer and must still exist at that time.
        // The default priority puts progress ahead of ordinary idle work.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                const auto* event = static_cast<Event*>(data);
                event->bridge->emit("update-progress", event->percent);
                return G_SOURCE_REMOVE;
            },
            new Event{&bridge, percent}, [](gpointer data) { delete static_cast<Event*>(data); });
    };
    environment.exit_soon = [] {
        // The wait happens on a detached thread, so the caller returns at once and has about 400
        // ms to finish its work. The quit itself is queued to the main loop, as GTK is not to be
        // called from this thread.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            g_idle_add(
                [](gpointer) -> gboolean {
                    gtk_main_quit();
                    return G_SOURCE_REMOVE;
                },
                nullptr);
        }).detach();
    };
    return environment;
}

}  // namespace varnik::linux_host
