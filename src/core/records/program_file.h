// The program file on disk: finding it, where its data tail starts, reading
// it, and replacing bytes of it safely. A running program file cannot be
// rewritten in place, and a half-written one would be lost data, so every
// write makes a whole new copy beside it and renames it over the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The running program's own file, as the operating system records it.
std::string locateProgramFile();

// The load image's length as the file's header states it: for an ELF file
// the end of the section header table, otherwise the DOS rule of 512-byte
// pages and the bytes used in the last one. Throws Failure(62) when the
// header is cut short.
uint32_t tailOffsetFromHeader(std::string_view header);

// The error code of a failed file operation's errno.
int fileErrorCode(int errnoValue);

// The whole file; throws Failure with the mapped error code.
std::string readProgramFile(const std::string& path);

// A replacement of bytes [offset, offset + bytes.size()) of the file and
// nothing else, made in steps so that a save that fails part-way can be
// carried on: under a lock on the directory, starting from the file as it is
// at the first step, it writes a complete patched copy beside the file with
// the same mode, syncs it and renames it over the file. `carryOn` resumes at
// the step that failed, in the same copy and from the byte that failed; a
// patch given up before its rename removes its copy and leaves the file as it
// was. A file its user may not write fails with 70 and stays as it is.
class ProgramFilePatch {
public:
    ProgramFilePatch(std::string path, uint64_t offset, std::string bytes);
    ~ProgramFilePatch();
    ProgramFilePatch(const ProgramFilePatch&) = delete;
    ProgramFilePatch& operator=(const ProgramFilePatch&) = delete;

    // Runs the steps not yet done; throws Failure at the first that fails.
    void carryOn();
    bool finished() const { return step_ == Step::Finished; }
    // Removes an unfinished copy and releases the lock.
    void discard();

    // For tests: called before every write of the copy with the offset it
    // starts at; a non-zero errno returned fails that write.
    std::function<int(uint64_t at)> beforeWrite;
    // For tests: called between syncing the copy and renaming it.
    std::function<void()> beforeRename;

private:
    enum class Step { Lock, Read, Create, Write, Sync, Rename, Finished };
    void runStep();

    std::string path_, dir_, copyPrefix_, copyPath_, content_, bytes_;
    uint64_t offset_ = 0, written_ = 0;
    int dirFd_ = -1, copyFd_ = -1;
    unsigned mode_ = 0, uid_ = 0, gid_ = 0;
    Step step_ = Step::Lock;
};

// Replaces bytes [offset, offset + bytes.size()) of the file and nothing
// else, in one go: under a lock on the directory, starting from the file as it is now,
// writes a complete patched copy beside it with the same mode, syncs it and
// renames it over the file. A file its user may not write fails with 70 and
// stays as it is. `beforeRename` lets tests stop the save at its most
// delicate moment.
void patchProgramFile(const std::string& path, uint64_t offset, std::string_view bytes,
                      const std::function<void()>& beforeRename = {});
