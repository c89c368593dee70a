// The program file on disk: finding it, reading it, and replacing bytes of
// it safely. A running program file cannot be
// rewritten in place, and a half-written one would be lost data, so every
// write makes a whole new copy beside it and renames it over the old one.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_carriage.h"
#include "replacement.h"

// The running program's own file, as the operating system records it.
std::string locateProgramFile();

// Finds the program file; start-up and the shell commands call it once. The
// entry passes locateProgramFile, tests a fixture's path.
using ProgramLocator = std::function<std::string()>;

// The program file for a shell command: its path, or, where it cannot be
// found, nothing, with the reason said on `err` (it names what was not found).
std::optional<std::string> locateForCommand(const ProgramLocator& locate, std::ostream& err);

// What was loaded: a hash of the program image, every byte before the data
// tail. A save writes only to a file that holds the same image.
struct ProgramImage {
    std::size_t hash = 0;
    bool operator==(const ProgramImage&) const = default;
};
ProgramImage programImageOf(std::string_view file, uint32_t tailOffset);

// The error code of a failed file operation's errno.
int fileErrorCode(int errnoValue);

// The whole file; throws Failure with the mapped error code.
std::string readProgramFile(const std::string& path);

// How long a save or a transfer waits for another copy's save to finish.
constexpr std::chrono::milliseconds kLockWait{10000};

// How a wait for another copy's save passes its time: each `pause` waits
// about `step`. The shell's sleeps; a screen's waits through the console, so
// that the glitter, a resize and a signal are served meanwhile.
struct LockPause {
    std::function<void()> pause;  // none: a sleep of `step`
    std::chrono::milliseconds step{20};
};

// The advisory lock on the program file's folder under which saves (and
// the reading of a transfer) take turns; it sits on the folder because each
// save replaces the file itself. Released when it ends.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Waits at most `wait` while another holds it, calling `waiting` once
    // when it has to wait and passing the time with `pause`, then fails
    // with 75; other readers share a lock that is not `exclusive`.
    void take(const std::string& folder, bool exclusive, std::chrono::milliseconds wait = kLockWait,
              const std::function<void()>& waiting = {}, const LockPause& pause = {});
    void release();
    bool held() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The last take failed because another held the lock all the while.
    bool timedOut() const { return timedOut_; }

private:
    int fd_ = -1;
    bool timedOut_ = false;
};

// The folder that holds a file, and its name in it.
std::string folderOf(const std::string& path);
std::string baseNameOf(const std::string& path);

// Makes a folder and those above it that are missing, for their user alone.
void makeFolders(const std::string& folder);

// The steps of a save that touch the disk, in their order.
enum class SaveStep { CreateCopy, SetMode, Write, Sync, Rename, SyncFolder };

// A replacement of bytes [offset, offset + bytes.size()) of the program file
// and nothing else, made in steps so that a save that fails part-way can be
// carried on: under the folder lock, starting from the file as it is at the
// first step, which must hold the program image that was loaded (`loaded`)
// with a whole data tail at `tailOffset` and no other hard link, or nothing
// is written (another copy's save or an import in between is saved over,
// unless `merge` makes the bytes from the file's), it writes a complete patched copy beside the file with
// its owner, mode, ACL and other extended attributes, syncs it, renames it
// over the file and syncs the folder. Bytes already there are not written
// again. A failure releases the lock; `carryOn` takes it again and resumes
// at the step that failed, in the same copy and from the byte that failed,
// unless the file or the copy changed meanwhile, when it starts again from
// the file as it is then. A patch given up before its rename removes its
// copy and leaves the file as it was, and every save, one with nothing to
// write too, removes the copies that no other save is writing. A file its
// user may not write fails with 70 and stays as it is. Every failure says in
// its words what went wrong.
class ProgramFilePatch {
public:
    // Makes the bytes to write from those the file holds there when it is
    // read (again, when the file changed before a failed step was carried
    // on): a merge with what another copy saved meanwhile.
    using Merge = std::function<std::string(std::string_view now)>;

    // With `fresh`, the file patched is a user's own records file, not a
    // program file: no program image in it, and exactly as long as
    // `fresh`, from which it (and its folder) is made when there is none.
    ProgramFilePatch(std::string path, ProgramImage loaded, uint32_t tailOffset, uint64_t offset, std::string bytes,
                     Merge merge = {}, std::optional<std::string> fresh = std::nullopt);
    ~ProgramFilePatch();
    ProgramFilePatch(const ProgramFilePatch&) = delete;
    ProgramFilePatch& operator=(const ProgramFilePatch&) = delete;

    // Runs the steps not yet done; throws Failure at the first that fails.
    void carryOn();
    bool finished() const { return step_ == Step::Finished; }
    // The file holds the bytes: finished, or failed only after the rename.
    bool saved() const { return finished() || renamed_; }
    // Removes an unfinished copy and releases the lock.
    void discard();

    // How long to wait for another copy's save, and what to do, once, when
    // the lock is held.
    std::chrono::milliseconds lockWait = kLockWait;
    std::function<void()> onLockWait;
    LockPause lockPause;

    // What the file held there when it was last read.
    const std::string& found() const { return found_; }

    // The file was made by this patch.
    bool madeFile() const { return made_ && saved(); }
    // What the new copy could not take over from the file it replaced,
    // in words; empty when it took everything.
    const std::string& notKept() const { return notKept_; }

    // A read-only file fails the patch even when it already holds the bytes:
    // a save the user asked for must say that nothing could be kept.
    bool refuseReadOnly = false;

private:
    enum class Step { Lock, Read, Create, Write, Sync, Rename, SyncFolder, Finished };
    void runStep();
    void lock();
    // After a failure: whether the file and the copy are as they were.
    bool unchangedSinceRead() const;
    void read();
    void checkProgram(std::string_view content) const;
    void create();
    void injected(SaveStep step);

    std::string path_, dir_, content_, bytes_, found_, notKept_;
    Merge merge_;
    std::optional<std::string> fresh_;
    bool made_ = false;
    ProgramImage loaded_;
    uint32_t tailOffset_ = 0;
    uint64_t offset_ = 0, written_ = 0;
    FolderLock lock_;
    Replacement copy_;
    bool renamed_ = false;
    // The file as read: device, inode, size, change and modification times.
    std::array<int64_t, 7> readState_{};
    FileCarriage carriage_;
    Step step_ = Step::Lock;
};

// The same replacement in one go.
void patchProgramFile(const std::string& path, ProgramImage loaded, uint32_t tailOffset, uint64_t offset,
                      std::string_view bytes);
