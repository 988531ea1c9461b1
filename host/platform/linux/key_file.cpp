#include "key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::optional<SecretKey> read_key(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0 ||
        info.st_size != static_cast<off_t>(SecretKey{}.size())) {
        return std::nullopt;
    }
    SecretKey key{};
    if (::read(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<SecretKey> load_or_create_key_file(const std::filesystem::path& file) {
    if (auto key = read_key(file)) {
        return key;
    }
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return std::nullopt;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return std::nullopt;
    }

    SecretKey key{};
    if (!wire::random_bytes(key.data(), key.size())) {
        return std::nullopt;
    }
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        // Another start made it first.
        return errno == EEXIST ? read_key(file) : std::nullopt;
    }
    if (::write(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size()) ||
        ::fsync(fd.get()) != 0) {
        ::unlink(file.c_str());
        return std::nullopt;
    }
    return key;
}

}  // namespace varnik::linux_host
