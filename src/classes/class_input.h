// The class list's file as the class command reads it: CSV text from a file
// or the standard input, or a spreadsheet file (.xlsx, .ods) read as the
// CSV of its sheet. A file named can be opened again, for a printed class
// that is read a second time to print it a sheet at a time.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "csv_input.h"
#include "workbook_source.h"

class ClassInput {
public:
    // False with what to say in `why` and the exit status in `status`.
    bool open(const std::string& path, const std::string& sheet, std::istream& in, std::string& why, int& status);
    CsvSource& source() { return book_ ? static_cast<CsvSource&>(*book_) : *csv_; }
    bool spreadsheet() const { return book_ != nullptr; }
    // Whether it can be opened again: a file, not the standard input.
    bool again() const;
    // Why the reading of a CSV file stopped short (exit 1), and the fault of
    // a spreadsheet file found as it was read (exit 2); empty when none.
    const std::string& readFailure() const;
    const std::string& sheetFailure() const;
    std::string sheetName() const { return book_ ? book_->sheetName() : ""; }

private:
    std::string path_;
    std::unique_ptr<CsvInput> csv_;
    std::unique_ptr<WorkbookSource> book_;
};
