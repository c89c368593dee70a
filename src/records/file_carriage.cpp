// Reading what a file carries, and giving it to the file that replaces it.
#include "file_carriage.h"

#include <grp.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "program_file.h"
#include "records.h"

namespace {

[[noreturn]] void fail(int errnoValue, const std::string& what) {
    throw Failure(fileErrorCode(errnoValue), what + ": " + std::strerror(errnoValue));
}

// The names of a file's extended attributes; none where the file system
// keeps none.
std::vector<std::string> attributeNames(int fd, const std::string& path) {
    // The first call asks only for the size, the second fetches the list; a list that outgrew its
    // buffer in between starts the round again.
    for (;;) {
        ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && errno == ENOTSUP) return {};
        if (size < 0) fail(errno, "cannot list the attributes of " + path);
        std::string list(static_cast<std::size_t>(size), '\0');
        ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (got < 0) fail(errno, "cannot list the attributes of " + path);
        std::vector<std::string> names;
        // Each name ends in a zero byte: "user.a" and "user.bc" fill 15 bytes and start at 0 and
        // 7. The bound is what the second call returned, as the list may have shrunk.
        for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += names.back().size() + 1)
            names.emplace_back(list.c_str() + at);
        return names;
    }
}

// An attribute with an empty value gives an empty string; nullopt means it is absent or
// unreadable, and carriageOf then takes the reason from errno.
std::optional<std::string> attribute(int fd, const std::string& name) {
    for (;;) {
        ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(got));
        return value;
    }
}

std::string groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    struct group entry {
    }, *found = nullptr;
    // An unknown group also returns 0, but leaves found null; the number then stands in for the
    // name. The name lies in the buffer, so it is returned as a copy.
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(gid);
}

}  // namespace

FileCarriage carriageOf(int fd, const struct stat& st, const std::string& path) {
    FileCarriage carriage;
    for (const std::string& name : attributeNames(fd, path)) {
        std::optional<std::string> value = attribute(fd, name);
        if (!value) fail(errno, "cannot read the attribute " + name + " of " + path);
        carriage.attributes.emplace_back(name, std::move(*value));
    }
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits:
    // 0100755 becomes 0755.
    carriage.mode = st.st_mode & 07777, carriage.uid = st.st_uid, carriage.gid = st.st_gid;
    return carriage;
}

// Returns what could not be kept, in words for the user, or an empty string; any other shortfall
// throws.
std::string carryOnto(int fd, const FileCarriage& carriage, const std::string& path, bool groupMayDiffer) {
    std::string notKept;
    // Only a refused group is forgiven, and only when the caller allows it and owns the old file:
    // user 1000 may go on with a file of user 1000, not with one of user 0.
    if (::fchown(fd, carriage.uid, carriage.gid) != 0) {
        // The file's owner, not in its group, may write the file but not
        // give a new one that group: it gets the owner's own.
        if (errno != EPERM || !groupMayDiffer || carriage.uid != ::geteuid())
            fail(errno, "cannot give the new copy the owner of " + path);
        notKept = "its group " + groupName(carriage.gid) + " (you are not in it; it now has yours, " +
                  groupName(::getegid()) + ")";
    }
    const auto& kept = carriage.attributes;
    // A new file can be born with attributes, such as an access list inherited from its directory;
    // those the old file lacked are removed.
    for (const std::string& name : attributeNames(fd, path)) {
        bool keep = std::any_of(kept.begin(), kept.end(), [&](const auto& a) { return a.first == name; });
        if (!keep && ::fremovexattr(fd, name.c_str()) != 0)
            fail(errno, "cannot remove the attribute " + name + " from the new copy of " + path);
    }
    for (const auto& [name, value] : kept) {
        // An attribute that already matches is left alone, since setting some kinds needs rights
        // the user may not have. A missing one compares unequal and is set.
        if (attribute(fd, name) == value) continue;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            fail(errno, "cannot give the new copy the attribute " + name + " of " + path);
    }
    // The mode comes last because a change of owner can clear the set-id bits, and setting an
    // access list can alter the permissions.
    if (::fchmod(fd, carriage.mode) != 0) fail(errno, "cannot give the new copy the mode of " + path);
    return notKept;
}
