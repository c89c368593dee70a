// Carrying the point tables between a program file and a CSV file.
#include "table_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "data_tail.h"
#include "headless_console.h"
#include "shown_text.h"
#include "table_csv.h"

namespace {

// The exported file is about 60 KB; anything far larger is not one.
constexpr std::size_t kMaxCsvBytes = 1 << 20;

std::string failureText(int code) {
    switch (code) {
        case ErrorCode::FileNotFound:
            return "the file is not there";
        case ErrorCode::InputPastEnd:
            return "its data tail is cut short or damaged";
        case ErrorCode::DiskFull:
            return "the disk is full";
        case ErrorCode::PermissionDenied:
            return "the program file may not be written";
        case ErrorCode::BadFileName:
            return "the file name is not valid";
        case ErrorCode::TooManyFiles:
            return "too many files are open";
        case ErrorCode::DiskMediaError:
            return "the disk could not be read or written";
        default:
            return "the file could not be reached";
    }
}

std::string failureLine(const Failure& f) { return "error " + std::to_string(f.code) + ", " + failureText(f.code); }

// Closes a descriptor however the scope ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file, or false with the reason in `why`.
bool readCsv(const std::string& path, std::string& bytes, std::string& why) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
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
        if (bytes.size() > kMaxCsvBytes) {
            why = "it is far larger than a table file";
            return false;
        }
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A regular file (or none yet) is written as a new copy renamed over it, so
// that a full disk never leaves half an export in place of an older one;
// anything else (a terminal, a pipe, a link) is written straight through.
bool writeCsv(const std::string& path, const std::string& bytes, std::string& why) {
    struct stat st {};
    bool replace = ::lstat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
    if (!replace) {
        Descriptor file{::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
        bool ok = file.fd >= 0 && writeAll(file.fd, bytes);
        if (!ok) why = std::strerror(errno);
        return ok;
    }
    std::string copy = path + ".XXXXXX";
    Descriptor file{::mkostemp(copy.data(), O_CLOEXEC)};
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = file.fd >= 0 && ::fchmod(file.fd, 0666 & ~mask) == 0 && writeAll(file.fd, bytes) &&
              ::fsync(file.fd) == 0 && ::rename(copy.c_str(), path.c_str()) == 0;
    if (!ok) {
        why = std::strerror(errno);
        if (file.fd >= 0) ::unlink(copy.c_str());
    }
    return ok;
}

// The program state the records need, on a console that is never shown.
struct OffscreenProgram {
    HeadlessConsole console;
    Program program{console.console};
};

}  // namespace

int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& out, std::ostream& err) {
    OffscreenProgram off;
    Program& p = off.program;
    p.programPath = programPath;
    try {
        loadDataTail(p);
    } catch (const Failure& f) {
        err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureLine(f) << "\n";
        return 1;
    }
    std::string why;
    if (!writeCsv(csvPath, tablesToCsv(p.tables), why)) {
        err << "ksm: cannot write " << shownText(csvPath, 200) << ": " << why << "\n";
        return 1;
    }
    out << "The seven point tables are written to " << shownText(csvPath, 200) << ".\n";
    return 0;
}

int importTables(const std::string& programPath, const std::string& csvPath, std::ostream& out, std::ostream& err) {
    const std::string shownCsv = shownText(csvPath, 200);
    const std::string nothing = "ksm: nothing was imported; the program file is unchanged\n";
    std::string text, why;
    if (!readCsv(csvPath, text, why)) {
        err << "ksm: cannot read " << shownCsv << ": " << why << "\n" << nothing;
        return 1;
    }
    OffscreenProgram off;
    Program& p = off.program;
    p.programPath = programPath;
    try {
        loadDataTail(p);
    } catch (const Failure& f) {
        err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureLine(f) << "\n"
            << nothing;
        return 1;
    }
    if (std::optional<CsvFault> fault = tablesFromCsv(text, p.tables)) {
        err << "ksm: " << shownCsv << ":" << fault->line << ":" << fault->column << ": " << fault->message << "\n"
            << nothing;
        return 1;
    }
    try {
        saveTableBlock(p);
    } catch (const Failure& f) {
        err << "ksm: cannot write the tables into " << shownText(programPath, 200) << ": " << failureLine(f) << "\n"
            << nothing;
        return 1;
    }
    out << "The seven point tables of " << shownCsv << " are now in " << shownText(programPath, 200) << ".\n";
    return 0;
}
