// A spreadsheet file (.xlsx, .ods) read as the CSV its sheet would be saved
// as, a piece at a time, so that the class list's reader takes it as it
// takes a CSV file: the first sheet or the one named, cells as the
// spreadsheet shows them, UTF-8 with a byte-order mark, commas, LF. An
// outside file is met with limits: no entry inflated past its limit, no
// XML with a document type, no sheet past the rows and columns a
// spreadsheet has, a password-protected or damaged file refused.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "csv_reader.h"
#include "sheet_rows.h"
#include "xml_stream.h"
#include "zip_archive.h"

class SheetReader;

// Whether the file at `path` begins as a zip file does.
bool fileStartsAsZip(const std::string& path);

class WorkbookSource : public CsvSource {
public:
    // No more than `sheetLimit` bytes of the sheet's XML are inflated.
    explicit WorkbookSource(std::size_t sheetLimit = std::size_t{1} << 30);
    ~WorkbookSource() override;

    // The file at `path`, or bytes kept by the caller; the sheet named, or
    // the first for an empty name. False with the reason in `why`.
    bool open(const std::string& path, const std::string& sheet, std::string& why);
    bool openBytes(std::string_view bytes, const std::string& sheet, std::string& why);

    std::size_t read(char* to, std::size_t room) override;
    std::optional<bool> utf8() override { return true; }
    // Why the reading stopped short; empty when it did not.
    const std::string& failure() const { return failure_; }
    std::string sheetName() const;

private:
    bool start(const std::string& sheet, std::string& why);
    // More of the sheet's XML read; false at its end or a fault.
    bool more();

    ZipArchive zip_;
    ZipArchive::Entry entry_;
    SheetRows rows_;
    std::unique_ptr<SheetReader> reader_;
    std::unique_ptr<XmlStream> xml_;
    std::string out_ = "\xef\xbb\xbf";
    std::size_t outAt_ = 0;
    bool xmlDone_ = false;
    std::string failure_;
    const std::size_t sheetLimit_;
};
