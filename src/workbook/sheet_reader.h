// The reader of one kind of spreadsheet file: what it finds in the zip
// container before the rows (the sheet wanted, its strings and formats), and
// the handler of the XML that holds the rows.
#pragma once

#include <memory>
#include <string>

#include "sheet_rows.h"
#include "xml_stream.h"
#include "zip_archive.h"

// No entry that is not the sheet itself is larger in a class's file.
constexpr std::size_t kSmallEntryLimit = std::size_t{64} << 20;

class SheetReader : public XmlHandler {
public:
    explicit SheetReader(SheetRows& rows) : rows_(rows) {}
    void attach(XmlStream& stream) { stream_ = &stream; }
    // The entry that holds the rows, once what it needs is read; false with
    // the reason in `why`.
    virtual bool prepare(ZipArchive& zip, const std::string& sheet, std::string& entry, std::string& why) = 0;
    // Once the XML is read through: false with the reason for a sheet that
    // was not found in it.
    virtual bool finish(std::string& why) = 0;
    // The sheet read, by its name.
    virtual std::string sheetName() const = 0;

protected:
    // A fault of the rows stops the reading.
    void check(bool ok) {
        if (!ok) stream_->stop(why_);
    }
    SheetRows& rows_;
    XmlStream* stream_ = nullptr;
    std::string why_;
};

std::unique_ptr<SheetReader> xlsxReader(SheetRows& rows);
std::unique_ptr<SheetReader> odsReader(SheetRows& rows);
