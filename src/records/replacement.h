// The one way a file is replaced: a new copy beside it, named
// ".NAME.KIND-XXXXXX", written whole, synced, renamed over it and the folder
// synced, so that a crash, a kill or a full disk leaves the old file or the
// new one and never a mixture. The program file's saves and every output of
// the shell use it, each with a kind of its own. While a copy is open it is
// locked, and that lock goes with the process that made it: making a copy
// sweeps away the copies of its kind that no living run holds.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

class Replacement {
public:
    Replacement() = default;
    // An unfinished copy is removed.
    ~Replacement() { remove(); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Makes the copy for `target`, with `mode` as a new file gets it (the
    // umask and the folder's default ACL apply); false with errno set.
    bool make(const std::string& target, std::string_view kind, mode_t mode);
    bool made() const { return !path_.empty(); }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Still open, and still the file at its name.
    bool intact() const;

    // Closes the copy (a file still open for writing cannot be run) and
    // renames it over the target; false with errno set, the copy then
    // still there.
    bool putInPlace();
    // Closes and removes the copy, when there is one.
    void remove();

private:
    std::string target_, path_;
    int fd_ = -1;
};

// Removes the copies of `kind` beside `target` that no living run holds,
// but `mine`.
void sweepLeftovers(const std::string& target, std::string_view kind, const std::string& mine = "");

// Syncs a folder, so that a rename in it survives a power cut; false with
// errno set.
bool syncFolder(const std::string& folder);
