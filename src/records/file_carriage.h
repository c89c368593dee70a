// What a new file that replaces another must take over from it, so that
// nothing but its bytes differs: owner, group, mode and the extended
// attributes, its ACL among them. The program file's save and every output
// written from the shell carry it alike.
#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

struct FileCarriage {
    unsigned mode = 0, uid = 0, gid = 0;
    // Name and value of each extended attribute.
    std::vector<std::pair<std::string, std::string>> attributes;
};

// What the file open on `fd` (described by `st`) carries; throws Failure
// with what could not be read, naming `path`.
FileCarriage carriageOf(int fd, const struct stat& st, const std::string& path);

// Gives the new file open on `fd` exactly what `carriage` holds: owner and
// group first (a change of owner clears the set-id bits), then the
// attributes (a default ACL of the folder may have given it others), then
// the mode, which also sets an ACL's mask to the group bits it had. Throws
// Failure naming `path`, the file it replaces. Where `groupMayDiffer`, a
// group that the file's owner is not in and cannot give is left as the new
// file has it, and said in the words returned; otherwise they are empty.
std::string carryOnto(int fd, const FileCarriage& carriage, const std::string& path, bool groupMayDiffer = false);
