// Writing an output file by a new copy renamed over it.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "file_carriage.h"
#include "program_file.h"
#include "records.h"
#include "replacement.h"

namespace {

// Bytes gathered before they go to the disk.
constexpr std::size_t kFlushAt = 64 * 1024;
// As many links as the system follows in a path.
constexpr int kMostLinks = 40;
// The kind of an output's new copy: ".NAME.new-XXXXXX".
constexpr std::string_view kCopyKind = "new";

// A link in /proc (where /dev/stdout and /dev/fd/N lead) names a file this
// process has open, a pipe or what a shell redirected into with > or >>:
// its name leads nowhere, or to a file that is not to be replaced.
bool isProcessLink(const struct stat& link) {
    struct stat proc {};
    return ::stat("/proc", &proc) == 0 && link.st_dev == proc.st_dev;
}

// The file a path names at the end of its links, or the first process link
// on the way (`process` then true); false, with errno, for a loop.
bool followLinks(std::string& path, bool& process) {
    process = false;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (isProcessLink(st)) return process = true;
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) return false;
        std::string to(buffer.data(), static_cast<std::size_t>(n));
        path = to.starts_with('/') ? to : folderOf(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

void OutputFile::abandon() {
    if (fd_ >= 0 && fd_ != copy_.fd()) ::close(fd_);
    copy_.remove();
    fd_ = -1;
    pending_.clear();
    way_ = Way::None;
}

bool OutputFile::open(const std::string& path, std::string& why) {
    abandon();
    error_ = 0;
    target_ = path;
    auto failed = [&] {
        why = std::strerror(errno);
        return false;
    };
    bool process = false;
    if (!followLinks(target_, process)) return failed();
    if (process) {
        // Written through, after what the stream already holds.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) return failed();
        way_ = Way::Through;
        return true;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0) {
        if (errno != ENOENT) return failed();
        way_ = Way::Replace;  // a new file
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return false;
    } else if (!S_ISREG(st.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) return failed();
        way_ = Way::Through;
        return true;
    } else {
        // A file the user may not write is not replaced either.
        if (::access(target_.c_str(), W_OK) != 0) return failed();
        way_ = st.st_nlink > 1 ? Way::InPlace : Way::Replace;
    }
    if (way_ == Way::Replace && !openCopy()) way_ = Way::InPlace;
    return true;
}

// The new copy beside the target, with what the target carries; false
// when none can stand in for the target.
bool OutputFile::openCopy() {
    FileCarriage carriage;
    bool carried = false;
    {
        int old = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (old >= 0 && ::fstat(old, &st) == 0) {
            try {
                carriage = carriageOf(old, st, target_);
                carried = true;
            } catch (const Failure&) {
            }
        }
        if (old >= 0) ::close(old);
        if (!carried && ::access(target_.c_str(), F_OK) == 0) return false;  // what it carries is unknown
    }
    // A new file gets the mode a new file gets (umask, the folder's default
    // ACL); a replacement the mode of the file it replaces.
    if (!copy_.make(target_, kCopyKind, carried ? 0600 : 0666)) return false;
    fd_ = copy_.fd();
    if (carried) {
        try {
            carryOnto(fd_, carriage, target_);
        } catch (const Failure&) {
            abandon();
            return false;
        }
    }
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (way_ == Way::None || error_) return;
    pending_.append(bytes);
    if (way_ != Way::InPlace && pending_.size() >= kFlushAt) flush();
}

bool OutputFile::flush() {
    if (error_) return false;
    if (!writeAll(fd_, pending_)) error_ = errno;
    pending_.clear();
    return error_ == 0;
}

bool OutputFile::finish(std::string& why) {
    bool ok = false;
    switch (way_) {
        case Way::None:
            why = "nothing was begun";
            return false;
        case Way::Through:
            ok = flush();
            break;
        case Way::Replace:
            if (!flush()) break;
            if (::fsync(fd_) != 0 || !copy_.putInPlace()) {
                error_ = errno;
                break;
            }
            fd_ = -1;
            // Until the folder is synced the rename may not survive a power cut.
            if (!syncFolder(folderOf(target_))) error_ = errno;
            ok = error_ == 0;
            break;
        case Way::InPlace: {
            // Its room claimed before a byte of it changes, so that a full
            // disk leaves it as it was.
            int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                error_ = errno;
            } else {
                const auto size = static_cast<off_t>(pending_.size());
                int e = size > st.st_size ? ::posix_fallocate(fd, 0, size) : 0;
                if (e == EOPNOTSUPP || e == EINVAL) e = 0;  // a file system that claims nothing ahead
                errno = e;
                if (e != 0 || !writeAll(fd, pending_) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) error_ = errno;
            }
            if (fd >= 0) ::close(fd);
            ok = error_ == 0;
            break;
        }
    }
    if (!ok) why = std::strerror(error_);
    abandon();
    return ok;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& why) {
    OutputFile file;
    if (!file.open(path, why)) return false;
    file.write(bytes);
    return file.finish(why);
}
