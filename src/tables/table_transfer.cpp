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

struct FailureText {
    int code;
    const char* text;
};
constexpr FailureText kFailureTexts[] = {
    {ErrorCode::FileNotFound, "the file is not there"},
    {ErrorCode::InputPastEnd, "its data tail is cut short or damaged"},
    {ErrorCode::DiskFull, "the disk is full"},
    {ErrorCode::PermissionDenied, "the program file may not be written"},
    {ErrorCode::BadFileName, "the file name is not valid"},
    {ErrorCode::TooManyFiles, "too many files are open"},
    {ErrorCode::DiskMediaError, "the disk could not be read or written"},
};

std::string failureText(int code) {
    for (const FailureText& f : kFailureTexts)
        if (f.code == code) return f.text;
    return "the file could not be reached";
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

// The program state the records need, on a console that is never shown,
// loaded from the program file.
struct OffscreenProgram {
    HeadlessConsole console;
    Program program{console.console};

    // False, with the reason on `err`, when the file cannot be read.
    bool load(const std::string& programPath, std::ostream& err, std::string_view after) {
        program.programPath = programPath;
        try {
            loadDataTail(program);
            return true;
        } catch (const Failure& f) {
            err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureLine(f) << "\n"
                << after;
            return false;
        }
    }
};

}  // namespace

int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& err) {
    OffscreenProgram off;
    if (!off.load(programPath, err, "")) return 1;
    Program& p = off.program;
    std::string why;
    if (!writeCsv(csvPath, tablesToCsv(p.tables), why)) {
        err << "ksm: cannot write " << shownText(csvPath, 200) << ": " << why << "\n";
        return 1;
    }
    return 0;
}

int importTables(const std::string& programPath, const std::string& csvPath, std::ostream& err) {
    const std::string shownCsv = shownText(csvPath, 200);
    const std::string nothing = "ksm: nothing was imported; the program file is unchanged\n";
    std::string text, why;
    if (!readCsv(csvPath, text, why)) {
        err << "ksm: cannot read " << shownCsv << ": " << why << "\n" << nothing;
        return 1;
    }
    OffscreenProgram off;
    if (!off.load(programPath, err, nothing)) return 1;
    Program& p = off.program;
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
    return 0;
}
