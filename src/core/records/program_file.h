// The program file on disk: finding it, reading it, and replacing bytes of
// it safely. A running program file cannot be
// rewritten in place, and a half-written one would be lost data, so every
// write makes a whole new copy beside it and renames it over the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The running program's own file, as the operating system records it.
std::string locateProgramFile();

// Which file was loaded (device and inode): saves write to that file alone.
struct FileIdentity {
    uint64_t device = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The error code of a failed file operation's errno.
int fileErrorCode(int errnoValue);

// The whole file, and which file it was; throws Failure with the mapped
// error code.
std::string readProgramFile(const std::string& path, FileIdentity* identity = nullptr);

// The steps of a save that touch the disk, in their order.
enum class SaveStep { CreateCopy, SetMode, Write, Sync, Rename, SyncFolder };

// A replacement of bytes [offset, offset + bytes.size()) of the program file
// and nothing else, made in steps so that a save that fails part-way can be
// carried on: under a lock on the directory, starting from the file as it is
// at the first step, which must be the one loaded (`loaded`, its data tail
// at `tailOffset`, no other hard link) or nothing is written, it writes a
// complete patched copy beside the file with its owner, mode, ACL and other
// extended attributes, syncs it, renames it over the file (`loaded` follows
// it) and syncs the folder. Bytes already there are not written again.
// `carryOn` resumes at the step that failed, in the same copy and from the
// byte that failed; a patch given up before its rename removes its copy and
// leaves the file as it was, and every save, one with nothing to write too,
// removes the copies of saves that died. A file its user may not write fails
// with 70 and stays as it is. Every failure says in its text what went wrong.
class ProgramFilePatch {
public:
    ProgramFilePatch(std::string path, FileIdentity& loaded, uint32_t tailOffset, uint64_t offset, std::string bytes);
    ~ProgramFilePatch();
    ProgramFilePatch(const ProgramFilePatch&) = delete;
    ProgramFilePatch& operator=(const ProgramFilePatch&) = delete;

    // Runs the steps not yet done; throws Failure at the first that fails.
    void carryOn();
    bool finished() const { return step_ == Step::Finished; }
    // Removes an unfinished copy and releases the lock.
    void discard();

    // A read-only file fails the patch even when it already holds the bytes:
    // a save the user asked for must say that nothing could be kept.
    bool refuseReadOnly = false;

    // For tests: called before every write of the copy with the offset it
    // starts at; a non-zero errno returned fails that write.
    std::function<int(uint64_t at)> beforeWrite;
    // For tests: called before each step; a non-zero errno returned fails it.
    std::function<int(SaveStep)> beforeStep;

private:
    enum class Step { Lock, Read, Create, Write, Sync, Rename, SyncFolder, Finished };
    void runStep();
    void read();
    void create();
    // Closes and removes the copy, when there is one.
    void removeCopy();
    void injected(SaveStep step);

    std::string path_, dir_, copyPrefix_, copyPath_, content_, bytes_;
    FileIdentity& loaded_;
    uint32_t tailOffset_ = 0;
    uint64_t offset_ = 0, written_ = 0;
    int dirFd_ = -1, copyFd_ = -1;
    unsigned mode_ = 0, uid_ = 0, gid_ = 0;
    // The file's extended attributes (its ACL among them), name and value.
    std::vector<std::pair<std::string, std::string>> attributes_;
    Step step_ = Step::Lock;
};

// The same replacement in one go; `beforeStep` as for the patch.
void patchProgramFile(const std::string& path, FileIdentity& loaded, uint32_t tailOffset, uint64_t offset,
                      std::string_view bytes, const std::function<int(SaveStep)>& beforeStep = {});
