/*
 * Lets one start per user run the app and turns later ones into a knock on it. claim takes a lock
 * file in a private folder: the winner listens on a socket there and watches it from the GLib main
 * loop, while a loser connects to that socket and leaves. The connection itself is the message.
 * Both ends check the other's user id, and a folder or lock file that cannot be had means running
 * unguarded.
 */
#include "single_instance.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "core/app_description.h"

namespace varnik::linux_host {
namespace {

// A 0700 folder of ours, never a link planted by someone else.
std::string private_folder(const std::string& parent) {
    std::string folder = parent + "/" + std::string(app::kIdentifier);
    ::mkdir(folder.c_str(), 0700);
    // lstat does not follow links, so a link at this path fails the folder test.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return {};
    }
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return {};
    }
    return folder;
}

bool fill_address(sockaddr_un& address, const std::string& path) {
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path holds 108 bytes on Linux, terminator included: 107 characters fit, 108 do not.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Called with the lock held, so a socket file found here was left by an ended instance; bind would
// fail if it stayed.
int listen_at(const std::string& path) {
    sockaddr_un address{};
    if (!fill_address(address, path)) {
        return -1;
    }
    ::unlink(path.c_str());
    // Non-blocking, so accept4 cannot hold up the main loop when the caller has already gone.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The first instance takes the lock a moment before it listens: retry briefly.
void knock(const std::string& path) {
    sockaddr_un address{};
    if (!fill_address(address, path)) {
        return;
    }
    // 50 tries 100 ms apart, about five seconds in all.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            if (same_user(fd)) {
                const char byte = 1;
                // The first instance may already have hung up: no SIGPIPE.
                (void)::send(fd, &byte, 1, MSG_NOSIGNAL);
            }
            ::close(fd);
            return;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

gboolean on_incoming(gint fd, GIOCondition, gpointer self) {
    const int connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        return G_SOURCE_CONTINUE;
    }
    const bool trusted = same_user(connection);
    ::close(connection);
    if (trusted) {
        (*static_cast<std::function<void()>*>(self))();
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

std::string SingleInstance::runtime_folder() { return g_get_user_runtime_dir(); }

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::string& parent,
                                                      std::function<void()> on_knock, Role& role) {
    role = Role::kFirst;
    const std::string folder = private_folder(parent);
    // Without a private folder there is no safe guard; run unguarded.
    if (folder.empty()) {
        return nullptr;
    }
    const int lock_fd = ::open((folder + "/instance.lock").c_str(),
                               O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_fd < 0) {
        return nullptr;
    }
    // The kernel drops this lock when its holder ends, so a crash blocks nobody although the file
    // stays.
    if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock_fd);
        knock(folder + "/instance.sock");
        role = Role::kHandedOver;
        return nullptr;
    }
    // May be -1: the lock still guards, but knocks go unanswered.
    const int listen_fd = listen_at(folder + "/instance.sock");
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(lock_fd, listen_fd, std::move(on_knock)));
}

SingleInstance::SingleInstance(int lock_fd, int listen_fd, std::function<void()> on_knock)
    : lock_fd_(lock_fd), listen_fd_(listen_fd), on_knock_(std::move(on_knock)) {
    if (listen_fd_ >= 0) {
        // GLib keeps the address of on_knock_, so the object must not move.
        watch_ = g_unix_fd_add(listen_fd_, G_IO_IN, on_incoming, &on_knock_);
    }
}

// The watch goes before its descriptor, and the lock last, so no new start takes over the socket
// path while this one still listens.
SingleInstance::~SingleInstance() {
    if (watch_ != 0) {
        g_source_remove(watch_);
    }
    if (listen_fd_ >= 0) {
        ::close(listen_fd_);
    }
    ::close(lock_fd_);
}

}  // namespace varnik::linux_host
