// Reading a spreadsheet file's sheet as CSV.
#include "workbook_source.h"

#include <cstring>
#include <fstream>

#include "sheet_reader.h"

// Opens a zipped spreadsheet and hands out its sheet as CSV bytes on demand. One of the open calls
// must succeed before read, since start creates the reader and the XML stream. Each read then
// pulls: more takes a piece of the sheet's entry and feeds it to the stream, the reader turns the
// XML into rows, and rows_.take moves the finished text to out_. The first reason for a fault
// stays in failure_ and ends the reading.
bool fileStartsAsZip(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char start[4] = {};
    file.read(start, sizeof start);
    return file.gcount() == sizeof start && startsAsZip({start, sizeof start});
}

WorkbookSource::WorkbookSource(std::size_t sheetLimit) : sheetLimit_(sheetLimit) {}
WorkbookSource::~WorkbookSource() = default;

bool WorkbookSource::open(const std::string& path, const std::string& sheet, std::string& why) {
    return zip_.openFile(path, why) && start(sheet, why);
}

bool WorkbookSource::openBytes(std::string_view bytes, const std::string& sheet, std::string& why) {
    return zip_.openBytes(bytes, why) && start(sheet, why);
}

bool WorkbookSource::start(const std::string& sheet, std::string& why) {
    std::string mimetype;
    if (zip_.has("xl/workbook.xml")) {
        reader_ = xlsxReader(rows_);
    } else if (zip_.has("content.xml") && zip_.has("mimetype") && zip_.readWhole("mimetype", 200, mimetype, why) &&
               mimetype == "application/vnd.oasis.opendocument.spreadsheet") {
        reader_ = odsReader(rows_);
    } else {
        // The prefix is 35 characters long, so a text document is reported as "text"; mimetype is
        // still empty when the zip has no such entry.
        why = mimetype.starts_with("application/vnd.oasis.opendocument.")
                  ? "the file is a document of another kind (" + mimetype.substr(35) + "), not a spreadsheet"
                  : "the file is a zip file that holds no spreadsheet this program reads (.xlsx or .ods)";
        return false;
    }
    std::string entry;
    // prepare names the entry that holds the sheet, so it has to come before the entry is opened.
    if (!reader_->prepare(zip_, sheet, entry, why) || !zip_.open(entry, sheetLimit_, entry_, why)) return false;
    xml_ = std::make_unique<XmlStream>(*reader_);
    reader_->attach(*xml_);
    return true;
}

std::string WorkbookSource::sheetName() const { return reader_ ? reader_->sheetName() : ""; }

bool WorkbookSource::more() {
    if (xmlDone_ || !failure_.empty()) return false;
    char piece[1 << 16];
    std::string why;
    const std::size_t n = entry_.read(piece, sizeof piece, why);
    // A read of 0 bytes is fed too, as the last piece, so that XML cut short is noticed before
    // finish is called.
    if (why.empty() && xml_->feed({piece, n}, n == 0, why) && n == 0) {
        xmlDone_ = true;
        reader_->finish(why);
    }
    if (!why.empty()) failure_ = why;
    return failure_.empty();
}

std::size_t WorkbookSource::read(char* to, std::size_t room) {
    while (out_.size() - outAt_ < room && failure_.empty()) {
        if (outAt_ > 0 && outAt_ == out_.size()) out_.clear(), outAt_ = 0;
        if (rows_.take(out_)) continue;
        if (!more()) {
            rows_.take(out_);
            break;
        }
    }
    // Text still waiting in out_ is dropped after a fault. The caller sees 0 as at a normal end
    // and tells the two apart by failure().
    if (!failure_.empty()) return 0;
    const std::size_t n = std::min(room, out_.size() - outAt_);
    std::memcpy(to, out_.data() + outAt_, n);
    outAt_ += n;
    if (outAt_ == out_.size()) out_.clear(), outAt_ = 0;
    return n;
}
