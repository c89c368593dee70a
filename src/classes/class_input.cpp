// Opening the class list's file.
#include "class_input.h"

#include <sys/stat.h>

#include "csv_file.h"
#include "shown_text.h"

namespace {

// Picks the reader for a list by the file's first bytes, not its name: a zip goes to the workbook
// reader, anything else to the CSV reader. open makes the reader that source() then hands out, so
// it must succeed first.
const std::string kNone;

}  // namespace

bool ClassInput::open(const std::string& path, const std::string& sheet, std::istream& in, std::string& why,
                      int& status) {
    path_ = path;
    const std::string shown = path == kStandardStream ? path : shownText(path, 200);
    if (path != kStandardStream && fileStartsAsZip(path)) {
        book_ = std::make_unique<WorkbookSource>();
        if (book_->open(path, sheet, why)) return true;
        why = shown + ": " + why + "\nksm: nothing was scored";
        status = 2;
        return false;
    }
    // Tested only once the file is known not to be a zip; standard input is never tested, so a
    // sheet named with it ends here too.
    if (!sheet.empty()) {
        // A wrong command line, though only the file's first bytes tell it.
        why = "ksm: --sheet goes with a spreadsheet file (.xlsx, .ods); " + shown + " is none\nTry 'ksm --help'.";
        status = 2;
        return false;
    }
    csv_ = std::make_unique<CsvInput>();
    if (csv_->open(path, in, why)) return true;
    why = "ksm: cannot read " + shown + ": " + why;
    status = 1;
    return false;
}

// Only a regular file will do: a named pipe has a path as well, but its bytes come once.
bool ClassInput::again() const {
    struct stat st {};
    return path_ != kStandardStream && ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returned by reference, so the empty answer needs a string that outlives the call.
const std::string& ClassInput::readFailure() const { return csv_ ? csv_->failure() : kNone; }

const std::string& ClassInput::sheetFailure() const { return book_ ? book_->failure() : kNone; }
