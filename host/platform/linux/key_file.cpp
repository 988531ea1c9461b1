#include "key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "envelope.h"

namespace varnik::linux_host {
namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

enum class Found {
    kNothing,
    kKey,
    // A file of ours that cannot be a sound key: made anew.
    kReplaceable,
    // A link, a folder, another user's file: left alone.
    kForeign,
};

Found read_key(const std::filesystem::path& file, SecretKey& key) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno == ENOENT ? Found::kNothing : Found::kForeign;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        return Found::kForeign;
    }
    if ((info.st_mode & 0777) != 0600 || info.st_size != static_cast<off_t>(key.size()) ||
        ::read(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        return Found::kReplaceable;
    }
    return Found::kKey;
}

// Written whole under a temporary name first, so a crash never leaves a
// partial key under the real one.
std::optional<std::filesystem::path> write_temporary(const std::filesystem::path& file,
                                                     const SecretKey& key) {
    std::string name = file.string() + ".XXXXXX";
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    if (::fchmod(fd.get(), 0600) != 0 ||
        ::write(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size()) ||
        ::fsync(fd.get()) != 0) {
        ::unlink(name.c_str());
        return std::nullopt;
    }
    return std::filesystem::path(name);
}

void sync_folder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

std::optional<SecretKey> load_or_create_key_file(const std::filesystem::path& file) {
    SecretKey key{};
    const Found found = read_key(file, key);
    if (found == Found::kKey) {
        return key;
    }
    if (found == Found::kForeign) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !wire::random_bytes(key.data(), key.size())) {
        return std::nullopt;
    }
    const auto temporary = write_temporary(file, key);
    if (!temporary) {
        return std::nullopt;
    }
    // A new key is linked, so a start that made one first keeps its own;
    // a broken one is swapped for ours in one step.
    const bool placed = found == Found::kNothing ? ::link(temporary->c_str(), file.c_str()) == 0
                                                 : ::rename(temporary->c_str(), file.c_str()) == 0;
    const int place_error = errno;
    ::unlink(temporary->c_str());
    if (!placed) {
        SecretKey theirs{};
        return place_error == EEXIST && read_key(file, theirs) == Found::kKey
                   ? std::optional<SecretKey>(theirs)
                   : std::nullopt;
    }
    sync_folder(file.parent_path());
    return key;
}

}  // namespace varnik::linux_host
