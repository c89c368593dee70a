// Reading the class list's file by offset, its stamp, and the spreadsheet's
// lock file beside it.
#include "class_file_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Opens a list once and serves its bytes by offset from that one descriptor, so a new file put
// under the same name does not mix into the reads. openClassFileBytes checks the path and hands
// the descriptor to a DiskBytes, which closes it when destroyed and so must not be copied.
// fileStamp and spreadsheetLock go by the path instead and share no state with it.
class DiskBytes : public ClassFileBytes {
public:
    DiskBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~DiskBytes() override { ::close(fd_); }
    DiskBytes(const DiskBytes&) = delete;
    DiskBytes& operator=(const DiskBytes&) = delete;
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::size_t length, std::string& to) override {
        to.resize(length);
        std::size_t got = 0;
        // pread may give fewer bytes than asked, so the loop goes on from what it has. An end of
        // file before `length`, as when the file was cut short after opening, gives 0 and fails
        // the read.
        while (got < length) {
            const ssize_t n = ::pread(fd_, to.data() + got, length - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace

std::unique_ptr<ClassFileBytes> openClassFileBytes(const std::string& path, std::string& why, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a file that can be read again";
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DiskBytes>(fd, static_cast<std::uint64_t>(st.st_size));
}

// The path is looked up afresh at each call, so a file put in the old one's place can be told by
// its inode even at the same size.
std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

std::optional<std::string> spreadsheetLock(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::ifstream lock(folder + ".~lock." + name + "#");
    if (!lock) return std::nullopt;
    // "C,user name,host,date,..." : the second field names who has it open.
    std::string line;
    std::getline(lock, line);
    const std::size_t first = line.find(',');
    const std::size_t second = first == std::string::npos ? first : line.find(',', first + 1);
    // An empty string still tells that a lock is there, only without a name. From ",user,host" the
    // commas at 0 and 5 give substr(1, 4), "user".
    if (second == std::string::npos) return std::string();
    return line.substr(first + 1, second - first - 1);
}
