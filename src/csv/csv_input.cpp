// Reading a CSV file from the shell piece by piece.
#include "csv_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <vector>

#include "csv_file.h"
#include "windows_1252.h"

// Supplies raw bytes either from a descriptor it owns and closes here, or from a stream it only
// borrows, which must outlive it. The source is chosen on opening; a regular file is scanned then
// for UTF-8 and rewound, so reading begins again at its first byte. The first error text is kept
// and makes later reads return 0, so a caller has to ask for the failure to tell an error from the
// end.
CsvInput::~CsvInput() {
    if (fd_ >= 0) ::close(fd_);
}

bool CsvInput::open(const std::string& path, std::istream& in, std::string& why) {
    if (path == kStandardStream) {
        in_ = &in;
        return true;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return false;
    }
    // A pipe cannot be rewound after a scan, so for it utf8_ stays unset, as for the standard
    // stream.
    if (S_ISREG(st.st_mode) && !scanUtf8()) {
        why = failure_;
        return false;
    }
    return true;
}

// Through the file once, and back to its start.
bool CsvInput::scanUtf8() {
    std::vector<char> piece(std::size_t{1} << 20);
    std::size_t kept = 0;  // the start of a character the last read cut in two
    bool utf8 = true;
    for (;;) {
        const std::size_t got = read(piece.data() + kept, piece.size() - kept);
        if (!failure_.empty()) return false;
        const std::size_t have = kept + got;
        const std::size_t valid = validUtf8Length({piece.data(), have});
        if (got == 0) {
            // Bytes still kept at the end are an unfinished character: a file ending in a lone C3
            // gives have 1, valid 0, so not UTF-8.
            utf8 = valid == have;
            break;
        }
        if (valid < have && !startsUtf8({piece.data() + valid, have - valid})) {
            utf8 = false;
            break;
        }
        // The cut character moves to the front, and the next read lands right behind it.
        std::memmove(piece.data(), piece.data() + valid, have - valid);
        kept = have - valid;
    }
    utf8_ = utf8;
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
    failure_ = std::strerror(errno);
    return false;
}

std::size_t CsvInput::read(char* to, std::size_t room) {
    if (!failure_.empty()) return 0;
    if (in_) {
        in_->read(to, static_cast<std::streamsize>(room));
        if (in_->bad()) failure_ = "it could not be read";
        return static_cast<std::size_t>(in_->gcount());
    }
    for (;;) {
        const ssize_t n = ::read(fd_, to, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}
