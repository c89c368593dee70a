// Reading the program file and replacing bytes of it by copy and rename.
#include "program_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "records.h"

namespace {

// Closes a descriptor when the scope ends, however it ends.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr std::size_t kWritePiece = 64 * 1024;

[[noreturn]] void fail(int errnoValue) { throw Failure(fileErrorCode(errnoValue)); }

uint32_t little(std::string_view s, std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return static_cast<uint32_t>(v);
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save that died before its rename leaves its copy behind; the next save,
// holding the lock, knows no other save is writing one.
void removeStaleCopies(const std::string& dir, const std::string& prefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) ::unlink((dir + "/" + e->d_name).c_str());
    }
    ::closedir(d);
}

}  // namespace

std::string locateProgramFile() {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n < 0) fail(errno);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

int fileErrorCode(int e) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            return ErrorCode::FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return ErrorCode::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ErrorCode::DiskFull;
        case EMFILE:
        case ENFILE:
            return ErrorCode::TooManyFiles;
        case ENAMETOOLONG:
            return ErrorCode::BadFileName;
        case EIO:
            return ErrorCode::DiskMediaError;
        default:
            return ErrorCode::PathFileAccess;
    }
}

uint32_t tailOffsetFromHeader(std::string_view header) {
    if (header.size() >= 4 && header.substr(0, 4) ==
                                  "\x7f"
                                  "ELF") {
        bool wide = header.size() > 4 && header[4] == 2;
        std::size_t need = wide ? 0x40 : 0x34;
        if (header.size() < need) throw Failure(ErrorCode::InputPastEnd);
        uint64_t sectionHeaders =
            wide ? (uint64_t{little(header, 0x2C, 4)} << 32) | little(header, 0x28, 4) : little(header, 0x20, 4);
        uint32_t entrySize = little(header, wide ? 0x3A : 0x2E, 2);
        uint32_t entries = little(header, wide ? 0x3C : 0x30, 2);
        return static_cast<uint32_t>(sectionHeaders + uint64_t{entries} * entrySize);
    }
    if (header.size() < 6) throw Failure(ErrorCode::InputPastEnd);
    uint32_t lastPageBytes = little(header, 2, 2);
    uint32_t pages = little(header, 4, 2);
    return lastPageBytes != 0 ? (pages - 1) * 512 + lastPageBytes : pages * 512;
}

std::string readProgramFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) fail(errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

ProgramFilePatch::ProgramFilePatch(std::string path, uint64_t offset, std::string bytes)
    : path_(std::move(path)),
      dir_(directoryOf(path_)),
      copyPrefix_("." + baseNameOf(path_) + ".save-"),
      bytes_(std::move(bytes)),
      offset_(offset) {}

ProgramFilePatch::~ProgramFilePatch() { discard(); }

void ProgramFilePatch::discard() {
    if (copyFd_ >= 0) ::close(copyFd_);
    if (!copyPath_.empty() && step_ != Step::Finished) ::unlink(copyPath_.c_str());
    if (dirFd_ >= 0) ::close(dirFd_);  // releases the lock
    copyFd_ = dirFd_ = -1;
    copyPath_.clear();
    if (step_ != Step::Finished) step_ = Step::Lock;
    written_ = 0;
}

void ProgramFilePatch::carryOn() {
    while (step_ != Step::Finished) runStep();
}

void ProgramFilePatch::runStep() {
    switch (step_) {
        case Step::Lock:
            // Saves of two copies of the program take turns; the lock sits on
            // the directory because each save replaces the file itself. It is
            // held until the patch ends, so that no other save takes this
            // copy for a dead one.
            dirFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd_ < 0) fail(errno);
            while (::flock(dirFd_, LOCK_EX) != 0) {
                if (errno != EINTR) fail(errno);
            }
            step_ = Step::Read;
            break;
        case Step::Read: {
            struct stat st {};
            if (::stat(path_.c_str(), &st) != 0) fail(errno);
            // A file without write permission is read-only, even for a user
            // whose rights would let the rename replace it.
            if (::access(path_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
                throw Failure(ErrorCode::PermissionDenied);
            std::string content = readProgramFile(path_);
            if (offset_ + bytes_.size() > content.size()) throw Failure(ErrorCode::InputPastEnd);
            content.replace(static_cast<std::size_t>(offset_), bytes_.size(), bytes_);
            content_ = std::move(content);
            mode_ = st.st_mode & 07777, uid_ = st.st_uid, gid_ = st.st_gid;
            step_ = Step::Create;
            break;
        }
        case Step::Create: {
            if (copyFd_ >= 0) ::close(copyFd_);  // a copy whose set-up failed
            copyFd_ = -1;
            removeStaleCopies(dir_, copyPrefix_);
            std::string copyPath = dir_ + "/" + copyPrefix_ + "XXXXXX";
            int fd = ::mkostemp(copyPath.data(), O_CLOEXEC);
            if (fd < 0) fail(errno);
            copyFd_ = fd, copyPath_ = copyPath;
            if (::fchmod(copyFd_, mode_) != 0) fail(errno);
            // Keep the owner where we may; a copy owned by the saving user is fine.
            [[maybe_unused]] int owned = ::fchown(copyFd_, uid_, gid_);
            written_ = 0;
            step_ = Step::Write;
            break;
        }
        case Step::Write:
            // In pieces, so that a disk that fills up part-way is carried on
            // from the byte that failed once space is freed.
            while (written_ < content_.size()) {
                std::size_t piece = std::min<std::size_t>(content_.size() - written_, kWritePiece);
                if (beforeWrite) {
                    if (int injected = beforeWrite(written_)) fail(injected);
                }
                ssize_t n = ::pwrite(copyFd_, content_.data() + written_, piece, static_cast<off_t>(written_));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    fail(errno);
                }
                written_ += static_cast<uint64_t>(n);
            }
            step_ = Step::Sync;
            break;
        case Step::Sync:
            if (::fsync(copyFd_) != 0) {
                // What reached the disk is unknown after a failed sync:
                // the retry writes the copy again.
                written_ = 0;
                step_ = Step::Write;
                fail(errno);
            }
            step_ = Step::Rename;
            break;
        case Step::Rename:
            if (beforeRename) beforeRename();
            if (::rename(copyPath_.c_str(), path_.c_str()) != 0) fail(errno);
            step_ = Step::Finished;
            ::fsync(dirFd_);
            discard();
            break;
        case Step::Finished:
            break;
    }
}

void patchProgramFile(const std::string& path, uint64_t offset, std::string_view bytes,
                      const std::function<void()>& beforeRename) {
    ProgramFilePatch patch(path, offset, std::string(bytes));
    patch.beforeRename = beforeRename;
    patch.carryOn();
}
