// Replacing a file by a new copy renamed over it, and sweeping the copies
// that runs which died left behind.
#include "replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "program_file.h"

namespace {

// The random end of a copy's name.
constexpr std::size_t kNameEnd = 6;

std::string randomNameEnd() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string end(kNameEnd, 'x');
    for (char& c : end) c = kLetters[random() % (sizeof kLetters - 1)];
    return end;
}

bool sameFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
           open.st_dev == named.st_dev;
}

std::string copyPrefix(const std::string& target, std::string_view kind) {
    return "." + baseNameOf(target) + "." + std::string(kind) + "-";
}

}  // namespace

// A copy of this kind that a run which died left beside its target: no
// living run holds its lock.
void sweepLeftovers(const std::string& target, std::string_view kind, const std::string& mine) {
    const std::string folder = folderOf(target), prefix = copyPrefix(target, kind);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const std::string path = folder + "/" + name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kNameEnd || path == mine) continue;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

bool Replacement::make(const std::string& target, std::string_view kind, mode_t mode) {
    remove();
    const std::string folder = folderOf(target), prefix = copyPrefix(target, kind);
    for (int tries = 0; tries < 100; ++tries) {
        const std::string copy = folder + "/" + prefix + randomNameEnd();
        int fd = ::open(copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        // Locked, then still at its name: a run sweeping just now may have
        // taken it for a leftover.
        if (::flock(fd, LOCK_EX) != 0 || !sameFile(fd, copy)) {
            ::close(fd);
            continue;
        }
        target_ = target, path_ = copy, fd_ = fd;
        sweepLeftovers(target, kind, path_);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool Replacement::intact() const {
    if (fd_ < 0) return made() && ::access(path_.c_str(), F_OK) == 0;
    return sameFile(fd_, path_);
}

bool Replacement::putInPlace() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (::rename(path_.c_str(), target_.c_str()) != 0) return false;
    path_.clear();  // it is the target now
    return true;
}

void Replacement::remove() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
    fd_ = -1;
    path_.clear();
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    errno = e;
    return synced;
}
