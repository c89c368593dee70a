// An .ods file: the rows of its first table (or the one named) in
// content.xml, each cell shown as the spreadsheet shows it: numbers by
// their value, times by their duration, everything else by its text.
#include <cstdlib>

#include "sheet_reader.h"
#include "shown_cell.h"

namespace {

// Anything but one to nine digits counts as 1, so an absent count, a sign or a huge number does no
// harm to the caller; nine digits also fit a 32-bit long. "0" does come back as 0, which SheetRows
// raises to 1 for rows and cells.
long repeats(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return 1;
    return std::atol(std::string(text).c_str());
}

// Start tags open a row or cell and note its repeat count, text gathers in between, and the end
// tags hand the result to `rows_`. State therefore has to be reset at each cell's start tag, since
// the same members serve every cell.
class OdsReader : public SheetReader {
public:
    using SheetReader::SheetReader;

    bool prepare(ZipArchive& zip, const std::string& sheet, std::string& entry, std::string& why) override {
        std::string manifest;
        // A manifest that is absent or cannot be read does not end the reading; the clear below
        // drops a reason that the failed read may have left.
        if (zip.has("META-INF/manifest.xml") &&
            zip.readWhole("META-INF/manifest.xml", kSmallEntryLimit, manifest, why) &&
            manifest.find("encryption-data") != std::string::npos) {
            why = "the spreadsheet is protected by a password; save a copy without one";
            return false;
        }
        why.clear();
        wanted_ = sheet;
        entry = "content.xml";
        return true;
    }

    bool finish(std::string& why) override {
        if (found_) return true;
        why = names_.empty() ? "the spreadsheet has no sheet"
                             : "the spreadsheet has no sheet named \"" + wanted_ + "\"; its sheets: " + names_;
        return false;
    }
    std::string sheetName() const override { return name_; }

    void start(std::string_view name, const char** a) override {
        if (annotation_) {
            // Counts nested annotations, so that only the outermost end tag brings the depth back
            // to 0 and cell content is heard again.
            annotation_ += name == "annotation";
            return;
        }
        if (name == "table" && !inTable_) {
            const std::string_view tableName = attribute(a, "name");
            // Names are gathered from unwanted tables too, because finish() lists them when the
            // wanted one never turns up.
            names_ += (names_.empty() ? "\"" : ", \"") + std::string(tableName) + "\"";
            // With no name wanted the first table matches; once one is found, later tables leave
            // `inTable_` false and their rows are passed over.
            if (!found_ && (wanted_.empty() || tableName == wanted_)) {
                found_ = inTable_ = true;
                name_ = tableName;
            }
            return;
        }
        if (!inTable_) return;
        if (name == "table-row") {
            rowRepeat_ = repeats(attribute(a, "number-rows-repeated"));
            // Row 0 asks SheetRows for the next row in sequence.
            check(rows_.startRow(0, why_));
        } else if (name == "table-cell" || name == "covered-table-cell") {
            cellRepeat_ = repeats(attribute(a, "number-columns-repeated"));
            const std::string_view type = attribute(a, "value-type");
            text_.clear();
            paragraphs_ = 0;
            value_.clear();
            if (type == "float" || type == "percentage" || type == "currency") {
                value_ = shownNumber(attribute(a, "value"));
            } else if (type == "time") {
                // A duration that cannot be read leaves `value_` empty, and end() then falls back
                // to the cell's text.
                if (std::optional<double> days = durationDays(attribute(a, "time-value"))) value_ = shownTime(*days);
            }
            inCell_ = true;
        } else if (inCell_ && name == "annotation") {
            annotation_ = 1;  // a comment on the cell is not its value
        } else if (inCell_ && name == "p") {
            // The line break goes before each paragraph but the first: "a" and "b" give "a\nb",
            // with none trailing.
            if (paragraphs_++) text_ += '\n';
        } else if (inCell_ && name == "s") {
            // The cap keeps a claimed count such as 999999999 from filling memory with spaces.
            text_.append(static_cast<std::size_t>(std::min(repeats(attribute(a, "c")), 1000L)), ' ');
        } else if (inCell_ && name == "tab") {
            text_ += '\t';
        } else if (inCell_ && name == "line-break") {
            text_ += '\n';
        }
    }

    void end(std::string_view name) override {
        if (annotation_) {
            annotation_ -= name == "annotation";
            return;
        }
        if (!inTable_) return;
        if (name == "table") {
            inTable_ = false;
        } else if (name == "table-cell" || name == "covered-table-cell") {
            inCell_ = false;
            // Column -1 means the one after the previous cell.
            check(rows_.cell(-1, value_.empty() ? text_ : value_, cellRepeat_, why_));
        } else if (name == "table-row") {
            check(rows_.endRow(rowRepeat_, why_));
        }
    }

    void text(std::string_view text) override {
        // The size is tested before the piece is added, so the text may pass the limit by one
        // piece; later pieces are dropped.
        if (inCell_ && !annotation_ && text_.size() < kSmallEntryLimit) text_ += text;
    }

private:
    std::string wanted_, name_, names_, text_, value_;
    bool found_ = false, inTable_ = false, inCell_ = false;
    int annotation_ = 0, paragraphs_ = 0;
    long rowRepeat_ = 1, cellRepeat_ = 1;
};

}  // namespace

std::unique_ptr<SheetReader> odsReader(SheetRows& rows) { return std::make_unique<OdsReader>(rows); }
