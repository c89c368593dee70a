// Carrying the point tables between a program file and a CSV file.
#include "table_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "data_tail.h"
#include "headless_console.h"
#include "shown_text.h"
#include "table_csv.h"

namespace {

// The exported file is about 60 KB; anything far larger is not one.
constexpr std::size_t kMaxCsvBytes = 1 << 20;

// Closes a descriptor however the scope ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool tooLarge(const std::string& bytes, std::string& why) {
    if (bytes.size() <= kMaxCsvBytes) return false;
    why = "it is far larger than a table file";
    return true;
}

// The whole stream (standard input), or false with the reason in `why`.
bool readStream(std::istream& in, std::string& bytes, std::string& why) {
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (tooLarge(bytes, why)) return false;
    }
    if (in.bad()) why = "it could not be read";
    return !in.bad();
}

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
        if (tooLarge(bytes, why)) return false;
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

// A new file is written as a copy renamed into place, so that a full disk
// never leaves half an export at the name. An existing one is written in
// place, as a shell's `>` would: it keeps its mode, owner, links and
// attributes, and a link leads to the file it names. Its room is claimed
// before a byte of it changes, so that a full disk leaves it as it was.
// Anything else (a terminal, a pipe) is written straight through.
bool writeCsv(const std::string& path, const std::string& bytes, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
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
    Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    if (S_ISREG(st.st_mode)) {
        const auto size = static_cast<off_t>(bytes.size());
        int e = size > st.st_size ? ::posix_fallocate(file.fd, 0, size) : 0;
        if (e == EOPNOTSUPP || e == EINVAL) e = 0;  // a file system that claims nothing ahead
        errno = e;
        ok = e == 0 && writeAll(file.fd, bytes) && ::ftruncate(file.fd, size) == 0 && ::fsync(file.fd) == 0;
    } else {
        ok = writeAll(file.fd, bytes);
    }
    if (!ok) why = std::strerror(errno);
    return ok;
}

// Said once on standard error when another copy's save holds the lock.
std::function<void()> sayWaiting(std::ostream& err) {
    return [&err] {
        err << "ksm: another copy of the program is saving; waiting for it (at most " << kLockWait.count() / 1000
            << " s)\n"
            << std::flush;
    };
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
            err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureReason(f) << "\n"
                << after;
            return false;
        }
    }
};

}  // namespace

int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& out, std::ostream& err) {
    OffscreenProgram off;
    {
        // The tables that another copy is saving, once it has. A folder
        // that cannot be locked is read all the same: saves rename whole
        // files into place, so a reader never sees half of one.
        FolderLock lock;
        try {
            lock.take(folderOf(programPath), false, kLockWait, sayWaiting(err));
        } catch (const Failure& f) {
            if (lock.timedOut()) {
                err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureReason(f)
                    << "\n";
                return 1;
            }
        }
        if (!off.load(programPath, err, "")) return 1;
    }
    const std::string csv = tablesToCsv(off.program.tables);
    if (csvPath == kStandardStream) {
        out << csv;
        return 0;
    }
    std::string why;
    if (!writeCsv(csvPath, csv, why)) {
        err << "ksm: cannot write " << shownText(csvPath, 200) << ": " << why << "\n";
        return 1;
    }
    return 0;
}

int importTables(const std::string& programPath, const std::string& csvPath, std::istream& in, std::ostream& err) {
    const std::string shownCsv = csvPath == kStandardStream ? "the standard input" : shownText(csvPath, 200);
    const std::string nothing = "ksm: nothing was imported; the program file is unchanged\n";
    std::string text, why;
    if (!(csvPath == kStandardStream ? readStream(in, text, why) : readCsv(csvPath, text, why))) {
        err << "ksm: cannot read " << shownCsv << ": " << why << "\n" << nothing;
        return 1;
    }
    OffscreenProgram off;
    if (!off.load(programPath, err, nothing)) return 1;
    Program& p = off.program;
    if (std::optional<CsvFault> fault = tablesFromCsv(text, p.tables)) {
        err << "ksm: " << (csvPath == kStandardStream ? "-" : shownCsv) << ":" << fault->line << ":" << fault->column
            << ": " << fault->message << "\n"
            << nothing;
        return 1;
    }
    try {
        ProgramFilePatch patch = tableBlockPatch(p);
        patch.onLockWait = sayWaiting(err);
        patch.carryOn();
    } catch (const Failure& f) {
        err << "ksm: cannot write the tables into " << shownText(programPath, 200) << ": " << failureReason(f) << "\n"
            << nothing;
        return 1;
    }
    return 0;
}
