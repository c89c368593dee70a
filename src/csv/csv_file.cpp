// Reading whole CSV files.
#include "csv_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <string_view>

namespace {

// Closes a descriptor however the scope ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Exactly `limit` bytes still pass. The check counts all of `bytes`, including anything the caller
// left in it, since the readers append and never clear.
bool tooLarge(const std::string& bytes, std::size_t limit, const char* tooLarge, std::string& why) {
    if (bytes.size() <= limit) return false;
    why = tooLarge;
    return true;
}

bool readCsvStream(std::istream& in, std::size_t limit, const char* tooLargeWhy, std::string& bytes, std::string& why) {
    char buffer[65536];
    // The last piece usually comes up short, which sets the stream's fail bit; testing gcount as
    // well keeps those final bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (tooLarge(bytes, limit, tooLargeWhy, why)) return false;
    }
    // Reaching the end sets the end and fail bits too, so only the bad bit counts as an error.
    if (in.bad()) why = "it could not be read";
    return !in.bad();
}

bool readCsvFile(const std::string& path, std::size_t limit, const char* tooLargeWhy, std::string& bytes,
                 std::string& why) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    // A failed open skips fstat, so errno still tells why the open failed.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // Opening a directory read-only succeeds, so it is told apart here, before the first read.
    if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked after each piece, so an endless input such as a pipe is stopped at most one
        // buffer past the limit.
        if (tooLarge(bytes, limit, tooLargeWhy, why)) return false;
    }
}

}  // namespace

bool readCsv(const std::string& path, std::istream& in, std::size_t limit, const char* tooLarge, std::string& bytes,
             std::string& why) {
    return path == kStandardStream ? readCsvStream(in, limit, tooLarge, bytes, why)
                                   : readCsvFile(path, limit, tooLarge, bytes, why);
}
