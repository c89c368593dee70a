// Reading the program file and replacing bytes of it by copy and rename.
#include "program_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "file_carriage.h"
#include "records.h"
#include "replacement.h"
#include "save_seam.h"
#include "tail_layout.h"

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

// The kind of a save's new copy: ".NAME.save-XXXXXX".
constexpr std::string_view kCopyKind = "save";

[[noreturn]] void fail(int errnoValue, const std::string& what) {
    throw Failure(fileErrorCode(errnoValue), what + ": " + std::strerror(errnoValue));
}

// What tells a file changed: device, inode, size, change and modification times.
std::array<int64_t, 7> stateOf(const struct stat& st) {
    return {static_cast<int64_t>(st.st_dev),
            static_cast<int64_t>(st.st_ino),
            st.st_size,
            st.st_ctim.tv_sec,
            st.st_ctim.tv_nsec,
            st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec};
}

std::string readAll(int fd, const std::string& path) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "cannot read " + path);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

void makeFolders(const std::string& folder) {
    if (folder.empty() || folder == "/" || folder == ".") return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return;
    makeFolders(folderOf(folder));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, "cannot make the folder " + folder);
}

std::string locateProgramFile() {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n < 0) fail(errno, "cannot find the program file");
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    // Started just as another copy's save renamed a new file over it: the
    // program file is the one at the path now.
    constexpr std::string_view kReplaced = " (deleted)";
    if (path.ends_with(kReplaced) && ::access(path.c_str(), F_OK) != 0) path.resize(path.size() - kReplaced.size());
    return path;
}

std::optional<std::string> locateForCommand(const ProgramLocator& locate, std::ostream& err) {
    try {
        return locate();
    } catch (const Failure& f) {
        err << "ksm: " << failureReason(f) << "\n";
        return std::nullopt;
    }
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

std::string baseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ProgramImage programImageOf(std::string_view file, uint32_t tailOffset) {
    return {std::hash<std::string_view>{}(file.substr(0, tailOffset))};
}

std::string readProgramFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) fail(errno, "cannot open " + path);
    return readAll(file.fd, path);
}

void FolderLock::take(const std::string& folder, bool exclusive, std::chrono::milliseconds wait,
                      const std::function<void()>& waiting, const LockPause& pause) {
    release();
    timedOut_ = false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(errno, "cannot open the folder " + folder);
    std::chrono::milliseconds waited{0};
    bool told = false;
    while (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EINTR) continue;
        if (e != EWOULDBLOCK || waited >= wait) {
            ::close(fd);
            if (e != EWOULDBLOCK) fail(e, "cannot lock the folder " + folder);
            timedOut_ = true;
            throw Failure(ErrorCode::PathFileAccess, "another copy of the program is still saving into " + folder +
                                                         "; try again when it has finished");
        }
        if (!told && waiting) waiting();
        told = true;
        if (pause.pause)
            pause.pause();
        else
            ::usleep(static_cast<useconds_t>(std::chrono::microseconds(pause.step).count()));
        waited += pause.step;
    }
    fd_ = fd;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

ProgramFilePatch::ProgramFilePatch(std::string path, ProgramImage loaded, uint32_t tailOffset, uint64_t offset,
                                   std::string bytes, Merge merge, std::optional<std::string> fresh)
    : path_(std::move(path)),
      dir_(folderOf(path_)),
      bytes_(std::move(bytes)),
      merge_(std::move(merge)),
      fresh_(std::move(fresh)),
      loaded_(loaded),
      tailOffset_(tailOffset),
      offset_(offset) {}

ProgramFilePatch::~ProgramFilePatch() { discard(); }

void ProgramFilePatch::discard() {
    copy_.remove();
    lock_.release();
    if (step_ != Step::Finished) step_ = Step::Lock;
    written_ = 0;
}

void ProgramFilePatch::carryOn() {
    try {
        if (step_ != Step::Lock && step_ != Step::Finished && !lock_.held()) {
            // Carried on after a failure, which released the lock.
            lock();
            if (step_ > Step::Read && step_ < Step::SyncFolder && !unchangedSinceRead()) {
                copy_.remove();
                written_ = 0;
                step_ = Step::Read;
            }
        }
        while (step_ != Step::Finished) runStep();
    } catch (...) {
        // No other save waits while this one's failure is shown.
        lock_.release();
        throw;
    }
}

void ProgramFilePatch::lock() {
    // A records file's folder is made with its first save.
    if (fresh_) makeFolders(dir_);
    lock_.take(dir_, true, lockWait, onLockWait, lockPause);
    // Every save tidies up, a save with nothing to write as well.
    sweepLeftovers(path_, kCopyKind, copy_.path());
}

bool ProgramFilePatch::unchangedSinceRead() const {
    struct stat now {};
    if (made_) return ::stat(path_.c_str(), &now) != 0 && errno == ENOENT && !copy_.made();
    if (::stat(path_.c_str(), &now) != 0 || stateOf(now) != readState_) return false;
    return !copy_.made() || copy_.intact();
}

void ProgramFilePatch::injected(SaveStep step) {
    if (int e = injectedStepFault(step)) fail(e, "a test failed this step");
}

// The file as it is now, which must still be the one that was loaded, and
// what a copy of it must carry.
void ProgramFilePatch::read() {
    Descriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    made_ = file.fd < 0 && errno == ENOENT && fresh_;
    if (file.fd < 0 && !made_) fail(errno, "cannot open " + path_);
    struct stat st {};
    if (!made_ && ::fstat(file.fd, &st) != 0) fail(errno, "cannot look at " + path_);
    std::string content = made_ ? *fresh_ : readAll(file.fd, path_);
    if (fresh_) {
        if (content.size() != fresh_->size())
            throw Failure(ErrorCode::InputPastEnd, "the records file " + path_ + " is damaged (" +
                                                       std::to_string(content.size()) + " bytes, not " +
                                                       std::to_string(fresh_->size()) + ")");
    } else {
        checkProgram(content);
    }
    if (offset_ > content.size() || bytes_.size() > content.size() - offset_)
        throw Failure(ErrorCode::InputPastEnd, damagedTailReason(path_));
    renamed_ = false;
    found_ = content.substr(static_cast<std::size_t>(offset_), bytes_.size());
    if (merge_) bytes_ = merge_(found_);
    // A file without write permission is read-only, even for a user whose
    // rights would let the rename replace it.
    const bool readOnly = !made_ && (::access(path_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0);
    const std::string readOnlyText = "the program file " + path_ + " is read-only";
    if (readOnly && refuseReadOnly) throw Failure(ErrorCode::PermissionDenied, readOnlyText);
    if (!made_ && content.compare(static_cast<std::size_t>(offset_), bytes_.size(), bytes_) == 0) {
        step_ = Step::Finished;  // nothing to write
        discard();
        return;
    }
    if (!made_ && st.st_nlink != 1)
        throw Failure(ErrorCode::PathFileAccess, "the program file " + path_ + " has " + std::to_string(st.st_nlink) +
                                                     " hard links, which a new copy would split");
    if (readOnly) throw Failure(ErrorCode::PermissionDenied, readOnlyText);

    if (!made_) carriage_ = carriageOf(file.fd, st, path_);
    content.replace(static_cast<std::size_t>(offset_), bytes_.size(), bytes_);
    content_ = std::move(content);
    readState_ = made_ ? decltype(readState_){} : stateOf(st);
    step_ = Step::Create;
}

// Another copy's save or an import renames a new file into place: the same
// image with its tail where it was is still this program's file.
void ProgramFilePatch::checkProgram(std::string_view content) const {
    uint32_t tail = 0;
    try {
        tail = locateDataTail(content);
    } catch (const Failure& f) {
        throw Failure(f.code, damagedTailReason(path_));
    }
    if (tail != tailOffset_ || programImageOf(content, tail) != loaded_)
        throw Failure(ErrorCode::PathFileAccess, "the program file " + path_ +
                                                     " now holds another program (rebuilt or replaced while this one "
                                                     "ran); nothing was written");
}

// The copy, with what the file carries.
void ProgramFilePatch::create() {
    copy_.remove();  // a copy whose set-up failed
    injected(SaveStep::CreateCopy);
    if (!copy_.make(path_, kCopyKind, 0600)) fail(errno, "cannot make a new copy of the program file in " + dir_);

    injected(SaveStep::SetMode);
    // A new records file keeps the mode mkostemp gives it: its user's alone.
    if (!made_) notKept_ = carryOnto(copy_.fd(), carriage_, path_, true);
    written_ = 0;
    step_ = Step::Write;
}

void ProgramFilePatch::runStep() {
    switch (step_) {
        case Step::Lock:
            lock();
            step_ = Step::Read;
            break;
        case Step::Read:
            read();
            break;
        case Step::Create:
            create();
            break;
        case Step::Write:
            // In pieces, so that a disk that fills up part-way is carried on
            // from the byte that failed once space is freed.
            injected(SaveStep::Write);
            while (written_ < content_.size()) {
                std::size_t piece = std::min<std::size_t>(content_.size() - written_, kWritePiece);
                if (int e = injectedWriteFault(written_)) fail(e, "cannot write " + copy_.path());
                ssize_t n = ::pwrite(copy_.fd(), content_.data() + written_, piece, static_cast<off_t>(written_));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    fail(errno, "cannot write " + copy_.path());
                }
                written_ += static_cast<uint64_t>(n);
            }
            step_ = Step::Sync;
            break;
        case Step::Sync:
            injected(SaveStep::Sync);
            if (::fsync(copy_.fd()) != 0) {
                // What reached the disk is unknown after a failed sync:
                // the retry writes the copy again.
                int e = errno;
                written_ = 0;
                step_ = Step::Write;
                fail(e, "cannot write " + copy_.path());
            }
            step_ = Step::Rename;
            break;
        case Step::Rename:
            injected(SaveStep::Rename);
            // From the rename on it is the program file.
            if (!copy_.putInPlace()) fail(errno, "cannot replace " + path_);
            renamed_ = true;
            step_ = Step::SyncFolder;
            break;
        case Step::SyncFolder:
            // Until the folder is synced the rename may not survive a power cut.
            injected(SaveStep::SyncFolder);
            if (::fsync(lock_.fd()) != 0) fail(errno, "cannot sync the folder " + dir_);
            step_ = Step::Finished;
            discard();
            break;
        case Step::Finished:
            break;
    }
}

void patchProgramFile(const std::string& path, ProgramImage loaded, uint32_t tailOffset, uint64_t offset,
                      std::string_view bytes) {
    ProgramFilePatch patch(path, loaded, tailOffset, offset, std::string(bytes));
    patch.carryOn();
}
