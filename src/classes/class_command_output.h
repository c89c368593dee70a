// Where a class scored from the shell goes as it is scored: the rows to the
// standard output or to a file put in place once the list is whole, each
// refusal said on standard error as it is met, and, for a printed class,
// what the Student Scoring Sheet needs of each pupil.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "class_list.h"
#include "class_sheet.h"
#include "output_file.h"

// The scored list's one way out.
class ScoredListOutput {
public:
    // To standard output (`out`) for "-", otherwise to a new copy of `path`;
    // false with the reason in `why`.
    bool open(const std::string& path, std::ostream& out, std::string& why);
    void write(std::string_view bytes);
    bool written() const { return written_; }
    // Whether written rows are out already: the standard output, a pipe.
    bool streamed() const { return out_ || file_.streamed(); }
    // The list whole: in place, or out; false with the reason in `why`.
    bool finish(std::string& why);

private:
    void flush();

    std::ostream* out_ = nullptr;
    OutputFile file_;
    std::string pending_;  // for the standard output
    bool written_ = false;
};

class ClassCommandListener : public ClassListListener {
public:
    // A spreadsheet's refusals are told by their cells alone: its lines and
    // characters are those of the CSV it is read as.
    ClassCommandListener(std::ostream& err, std::string shownInput, ScoredListOutput& output, bool printing,
                         bool cellsOnly = false)
        : err_(err), shownInput_(std::move(shownInput)), output_(output), printing_(printing), cellsOnly_(cellsOnly) {}

    void write(std::string_view bytes) override { output_.write(bytes); }
    void noColumn(const std::string& message) override;
    void refused(const ClassRefusal& refusal) override;
    void notice(const ClassRefusal& notice) override;
    void pupil(const ClassPupil& pupil, const std::vector<CsvCell>& nameCells) override;

    // Whether anything was refused or said to be missing.
    bool refusedAny() const { return refused_; }
    int pupils() const { return pupils_; }
    // Whether each pupil is kept for the sheets (a class printed from what
    // was read once).
    void keepSheet(bool keep) { keepSheet_ = keep; }
    const std::vector<SheetPupil>& sheet() const { return sheet_; }

private:
    void say(int line, int column, std::string_view message);

    std::ostream& err_;
    const std::string shownInput_;
    ScoredListOutput& output_;
    const bool printing_, cellsOnly_;
    bool refused_ = false;
    int pupils_ = 0;
    bool keepSheet_ = true;
    std::vector<SheetPupil> sheet_;
    std::vector<int> badColumns_;
};
