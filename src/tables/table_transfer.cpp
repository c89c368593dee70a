// Carrying the point tables between a program file and a CSV file.
#include "table_transfer.h"

#include <ostream>

#include "csv_file.h"
#include "data_tail.h"
#include "output_file.h"
#include "own_records.h"
#include "shown_text.h"
#include "table_csv.h"

namespace {

// The exported file is about 60 KB; anything far larger is not one.
constexpr std::size_t kMaxCsvBytes = 1 << 20;
constexpr char kTooLarge[] = "it is far larger than a table file";

// Said once on standard error when another copy's save holds the lock.
std::function<void()> sayWaiting(std::ostream& err) {
    return [&err] {
        err << "ksm: another copy of the program is saving; waiting for it (at most " << kLockWait.count() / 1000
            << " s)\n"
            << std::flush;
    };
}

void sayCannotRead(std::ostream& err, const std::string& programPath, const Failure& f) {
    err << "ksm: cannot read the tables of " << shownText(programPath, 200) << ": " << failureReason(f) << "\n";
}

// False, with the reason on `err` and `after` said, when the program file
// cannot be read.
bool loadRecords(Records& records, const std::string& programPath, std::ostream& err, std::string_view after) {
    records.programPath = programPath;
    try {
        loadDataTail(records);
        return true;
    } catch (const Failure& f) {
        sayCannotRead(err, programPath, f);
        err << after;
        return false;
    }
}

}  // namespace

bool readRecords(Records& records, const std::string& programPath, std::ostream& err) {
    // The tables that another copy is saving, once it has. A folder that
    // cannot be locked is read all the same: saves rename whole files into
    // place, so a reader never sees half of one.
    FolderLock lock;
    try {
        lock.take(folderOf(programPath), false, kLockWait, sayWaiting(err));
    } catch (const Failure& f) {
        if (lock.timedOut()) {
            sayCannotRead(err, programPath, f);
            return false;
        }
    }
    return loadRecords(records, programPath, err, "");
}

int exportTables(const std::string& programPath, const std::string& csvPath, std::ostream& out, std::ostream& err) {
    Records records;
    if (!readRecords(records, programPath, err)) return 1;
    err << records.notices;
    const std::string csv = tablesToCsv(records.tables);
    if (csvPath == kStandardStream) {
        out << csv;
        return 0;
    }
    std::string why;
    if (!writeOutputFile(csvPath, csv, why)) {
        err << "ksm: cannot write " << shownText(csvPath, 200) << ": " << why << "\n";
        return 1;
    }
    return 0;
}

int importTables(const std::string& programPath, const std::string& csvPath, std::istream& in, std::ostream& err) {
    const std::string shownCsv = csvPath == kStandardStream ? "the standard input" : shownText(csvPath, 200);
    // A user who may not change the program file imports into records of their own.
    const std::string nothing =
        "ksm: nothing was imported; " +
        (keepsOwnRecords(programPath) ? "your records file " + shownText(ownRecordsPath(), 200) : "the program file") +
        " is unchanged\n";
    std::string text, why;
    if (!readCsv(csvPath, in, kMaxCsvBytes, kTooLarge, text, why)) {
        err << "ksm: cannot read " << shownCsv << ": " << why << "\n" << nothing;
        return 1;
    }
    Records p;
    if (!loadRecords(p, programPath, err, nothing)) return 1;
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
        noteSave(p, patch);
    } catch (const Failure& f) {
        err << "ksm: cannot write the tables into " << shownText(p.ownRecords ? p.recordsPath : programPath, 200)
            << ": " << failureReason(f) << "\n"
            << nothing;
        return 1;
    }
    err << p.notices;
    return 0;
}
