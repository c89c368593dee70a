// The scored class's output and messages, row by row.
#include "class_command_output.h"

#include <ostream>

#include "csv_file.h"

namespace {

// The standard output is written in pieces of about this much.
constexpr std::size_t kPiece = std::size_t{64} << 10;

}  // namespace

// Whether out_ is set decides where every later call sends its bytes: to the stream given here, or
// to file_ while out_ is null.
bool ScoredListOutput::open(const std::string& path, std::ostream& out, std::string& why) {
    if (path == kStandardStream) {
        out_ = &out;
        return true;
    }
    return file_.open(path, why);
}

// Rows for the standard output gather in pending_ until they reach 64 KiB. written_ is true from
// the first call, even while its bytes still wait there.
void ScoredListOutput::write(std::string_view bytes) {
    written_ = true;
    if (!out_) {
        file_.write(bytes);
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kPiece) flush();
}

// Needs out_ set; write and finish turn to file_ and return before they could come here without
// it.
void ScoredListOutput::flush() {
    out_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

// The remaining piece goes out before the stream's state is read. A stream keeps its error state,
// so a failure in an earlier piece is told here too.
bool ScoredListOutput::finish(std::string& why) {
    if (!out_) return file_.finish(why);
    flush();
    out_->flush();
    if (*out_) return true;
    why = "the standard output could not be written";
    return false;
}

void ClassCommandListener::say(int line, int column, std::string_view message) {
    err_ << shownInput_;
    if (!cellsOnly_) err_ << ":" << line << ":" << column;
    err_ << ": " << message << "\n";
    refused_ = true;
}

void ClassCommandListener::noColumn(const std::string& message) { say(1, 1, message); }

void ClassCommandListener::refused(const ClassRefusal& refusal) {
    say(refusal.line, refusal.column, refusal.cell.empty() ? refusal.message : refusal.cell + ": " + refusal.message);
}

// Printed in the same form as say, but refused_ stays as it was, so notices alone do not make
// refusedAny true.
void ClassCommandListener::notice(const ClassRefusal& notice) {
    err_ << shownInput_;
    if (!cellsOnly_) err_ << ":" << notice.line << ":" << notice.column;
    err_ << ": " << notice.message << "\n";
}

// Pupils are counted whether or not the class is printed. Each unprintable character of a name
// goes through say, and so counts as a refusal although the pupil stays on the sheet.
void ClassCommandListener::pupil(const ClassPupil& pupil, const std::vector<CsvCell>& nameCells) {
    ++pupils_;
    if (!printing_) return;
    if (keepSheet_) sheet_.push_back({printableText(pupil.name), pupil});
    for (const CsvCell& cell : nameCells) {
        badColumns_.clear();
        printableText(cell.text, &badColumns_);
        for (int column : badColumns_) {
            const CsvPlace at = placeInFile(cell, column);
            say(at.line, at.column,
                "the name's character cannot be printed (outside code page 437 or a control code); it is printed "
                "as ?");
        }
    }
}
