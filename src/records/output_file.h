// A file written from the shell (a table export, a scored class, printer
// bytes) as a whole new file beside its target, renamed over it once it is
// complete, so that a crash, a kill or a full disk leaves the old file or the
// new one, byte for byte, and never a mixture. The new file takes over the
// old one's owner, group, mode, ACL and extended attributes; a link is
// followed to the file it names, which is replaced there. A file with more
// than one hard link, or one that no new copy could stand in for (its folder
// may not be written, its owner not taken), is written in place once its
// whole content is known; a terminal, a pipe or a device is written straight
// through, and so is a stream named by /dev/stdout, /dev/fd/N or the like,
// after what it holds (a shell's >> is kept). What a killed run left beside a target is removed by the next run
// that writes it.
#pragma once

#include <string>
#include <string_view>

#include "replacement.h"

class OutputFile {
public:
    OutputFile() = default;
    // Left unfinished, the target stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the output to `path`; false, with the reason in `why`, when
    // it cannot be written.
    bool open(const std::string& path, std::string& why);
    // Adds bytes; a failure is kept and told by finish.
    void write(std::string_view bytes);
    // Puts the output in place; false, with the reason in `why`, when it
    // could not be, and the target is then as it was.
    bool finish(std::string& why);
    // Whether the bytes go straight out (a terminal, a pipe, a device), so
    // that what was written is there whether finished or not.
    bool streamed() const { return way_ == Way::Through; }

private:
    enum class Way { None, Replace, InPlace, Through };
    bool flush();
    void abandon();
    bool openCopy();

    Way way_ = Way::None;
    std::string target_, pending_;
    Replacement copy_;
    int fd_ = -1;
    int error_ = 0;  // the errno of the first failed write
};

// The whole output in one go.
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& why);
