// Scoring a class list as it is read: reading and looking up every pupil's
// results, and writing each row back at once with the added columns.
#include "class_list.h"

#include <cctype>
#include <charconv>

#include "class_columns.h"
#include "class_results.h"
#include "measurement_label.h"
#include "result_memo.h"
#include "shown_text.h"
#include "windows_1252.h"

namespace {

std::string quoted(std::string_view text) { return "\"" + shownText(text, 40) + "\""; }

}  // namespace

// The panel packs a shuttle run's gender against its range
// ("0:44-2:00Boy"), which a sentence parts again.
std::string panelWords(std::string_view first, std::string_view second) {
    auto trimmed = [](std::string_view s) {
        while (s.ends_with(' ')) s.remove_suffix(1);
        std::string out;
        for (const char c : s) {
            if (std::isalpha(static_cast<unsigned char>(c)) && !out.empty() &&
                std::isdigit(static_cast<unsigned char>(out.back())))
                out += ' ';
            out += c;
        }
        return out;
    };
    std::string out = trimmed(first);
    if (!trimmed(second).empty()) out += ", " + trimmed(second);
    return out;
}

namespace {

const std::string kGenderWords =
    panelWords(kGenderLimits[0], kGenderLimits[1]) + " (or Girl or Boy, G or B, F or M, Female or Male)";
const std::string kAgeWords = "5-17, " + panelWords(kAgeLimits[0], kAgeLimits[1]) + " (or Coll, Meet)";

// What a limits panel's hint leaves out: the lookup takes every
// measurement from the table's first cell to its last, and a list no
// shuttle run faster than the table's fastest time.
std::string accepted(const TableShape& shape) {
    const int low = shape.table == TableId::ShuttleRun ? fastestShuttleRunSeconds() : shape.low;
    return " (accepted " + measurementLabel(shape, low) + "-" + measurementLabel(shape, shape.high) + ")";
}

// The rows a header may stand below: a title, a date, a blank line.

// A result that says the pupil did not take the event.
bool absent(std::string_view text) {
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    // Checked on every result: no copy of the cell is made.
    return is("abs") || is("absent") || is("exempt") || is("-");
}

// The column's letters as a spreadsheet names them: A to Z, AA, AB...
std::string columnLetters(std::size_t index) {
    std::string letters;
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

bool blank(const CsvRow& row) {
    for (const CsvCell& c : row.cells)
        if (!c.text.empty()) return false;
    return true;
}

// One row after another: scored, told and written.
class RowScorer {
public:
    // `memo`, for a list of many rows, remembers what its results read as.
    RowScorer(const ScoreTables& tables, const Setting& modifiedTables, const ClassColumns& columns,
              const CsvReader& reader, ClassListListener& listener, ResultMemo* memo = nullptr)
        : tables_(tables),
          modifiedTables_(modifiedTables),
          columns_(columns),
          reader_(reader),
          listener_(listener),
          memo_(memo) {}

    void writeHeader() {
        out_ = reader_.byteOrderMark() ? "\xef\xbb\xbf" : "";
        out_ += above_;
        for (std::size_t i = 0; i < columns_.header.size(); ++i) {
            if (i) out_ += reader_.separator();
            appendCsvCell(out_, columns_.header[i], reader_.separator());
        }
        out_ += reader_.lineEnd();
        listener_.write(out_);
    }

    // The rows above the header (a title, a blank line), written back first.
    void writeAbove(std::string rows) { above_ = std::move(rows); }
    // The spreadsheet's row of the header: the rows above it count.
    void headerAt(int row) { spreadsheetRow_ = row; }

    void row(const CsvRow& row) {
        ++spreadsheetRow_;
        const bool scored = !blank(row);
        if (scored) {
            score(row);
            listener_.pupil(pupil_, nameCells_);
        }
        write(row, scored);
    }

private:
    const CsvCell* cell(const CsvRow& row, int column) const {
        const int i = columns_.at[static_cast<std::size_t>(column)];
        return i >= 0 && i < static_cast<int>(row.cells.size()) ? &row.cells[static_cast<std::size_t>(i)] : nullptr;
    }

    // A cell's text in UTF-8, whatever the list's encoding; `scratch` holds
    // what a Windows-1252 text becomes.
    std::string_view text(const CsvCell& c, std::string& scratch) const {
        if (reader_.utf8()) return c.text;
        scratch = utf8FromWindows1252(c.text);
        return scratch;
    }

    // The cell as the spreadsheet names it, with its column's header: "H2
    // (Shuttle Run)".
    std::string cellName(std::size_t index) const {
        std::string name = columnLetters(index) + std::to_string(spreadsheetRow_);
        if (index < columns_.width && !columns_.header[index].empty())
            name += " (" + shownText(columns_.header[index], 40) + ")";
        return name;
    }

    // At the cell `c`, or for a cell the row ends before, at the row's end
    // in the column `column` names.
    void refuse(const CsvRow& row, const CsvCell* c, std::string message, int column = -1) {
        const std::size_t index = c ? static_cast<std::size_t>(c - row.cells.data())
                                    : static_cast<std::size_t>(columns_.at[static_cast<std::size_t>(column)]);
        ClassRefusal refusal = c ? ClassRefusal{c->line, c->column, std::move(message)}
                                 : ClassRefusal{row.endLine, row.endColumn, std::move(message)};
        refusal.cell = cellName(index);
        listener_.refused(refusal);
    }

    // A gender's or an age's reading, `read` the first time its text is seen.
    template <typename Read>
    int remembered(std::size_t kind, std::string_view text, Read read) {
        if (!memo_) return read();
        if (const RememberedResult* seen = memo_->find(kind, 1, 0, text)) return seen->points();
        const int value = read();
        memo_->keep({}, value);
        return value;
    }

    // Gender and age; false when either is refused.
    bool readPupil(const CsvRow& row) {
        const CsvCell* g = cell(row, Gender);
        const CsvCell* a = cell(row, Age);
        pupil_.gender = g ? remembered(ResultMemo::kGenderText, g->text, [&] { return genderOf(g->text); }) : 0;
        pupil_.age = a ? remembered(ResultMemo::kAgeText, a->text, [&] { return ageOf(a->text).value_or(0); }) : 0;
        auto what = [](const CsvCell* c, std::string_view name) {
            return !c || c->text.empty() ? "the " + std::string(name) + " is missing"
                                         : std::string(name) + " " + quoted(c->text) + " is refused";
        };
        // Some registers number the genders the other way round: a code is
        // refused with the program's own said.
        const bool code = g && !g->text.empty() && g->text.find_first_not_of("0123456789") == std::string_view::npos;
        if (pupil_.gender == 0)
            refuse(row, g,
                   what(g, "gender") + (code ? ": as a number, 1 is a girl and 2 a boy" : "") +
                       "; limits: " + kGenderWords,
                   Gender);
        if (pupil_.age == 0) refuse(row, a, what(a, "age") + "; limits: " + kAgeWords, Age);
        return pupil_.gender != 0 && pupil_.age != 0;
    }

    void readName(const CsvRow& row) {
        nameCells_.clear();
        if (const CsvCell* n = cell(row, Name)) {
            nameCells_.push_back(*n);
        } else if (const CsvCell* first = cell(row, FirstName)) {
            nameCells_.push_back(*first);
            const CsvCell* last = cell(row, LastName);
            if (last && !last->text.empty()) nameCells_.push_back(*last);
        } else if (const CsvCell* last = cell(row, LastName)) {
            nameCells_.push_back(*last);
        }
        if (!reader_.utf8()) {
            names_.resize(nameCells_.size());
            for (std::size_t i = 0; i < nameCells_.size(); ++i) nameCells_[i].text = text(nameCells_[i], names_[i]);
        }
        for (const CsvCell& c : nameCells_) {
            if (!pupil_.name.empty()) pupil_.name += ' ';
            pupil_.name += c.text;
        }
    }

    // A cell past the header's last name: the cells no longer stand under
    // their headers, most likely after a decimal comma in a comma-separated file.
    const CsvCell* cellBeyondHeader(const CsvRow& row) const {
        for (std::size_t i = columns_.width; i < row.cells.size(); ++i)
            if (!row.cells[i].text.empty()) return &row.cells[i];
        return nullptr;
    }

    static std::string refusal(std::size_t e, const CsvCell& result, EntryRead read, const std::string& hint,
                               const TableShape& shape) {
        std::string why;
        if (read == EntryRead::NotAResult)
            why = " is not a result";
        else if (read == EntryRead::TooFast)
            why = " is refused: faster than the table's fastest time, " +
                  measurementLabel(shape, fastestShuttleRunSeconds()) + ", so no 300-yard shuttle run";
        else if (read != EntryRead::MinutesWithPoint)
            why = " is refused";
        else if (hint.empty())
            why = " is refused: write minutes and seconds with a colon, 1:05, or the seconds";
        else
            why = " is refused: write " + hint + " for minutes and seconds";
        return std::string(kEventNames[e]) + " " + quoted(result.text) + why +
               "; limits: " + panelWords(shape.limits[0], shape.limits[1]) + accepted(shape);
    }

    void clearPupil(const CsvRow& row) {
        pupil_.line = row.line;
        pupil_.name.clear();
        pupil_.gender = pupil_.age = 0;
        for (std::string& r : pupil_.results) r.clear();
        pupil_.points.fill(std::nullopt);
        pupil_.total.reset();
        pupil_.missing.clear();
    }

    void score(const CsvRow& row) {
        clearPupil(row);
        readName(row);
        std::string scratch;
        if (const CsvCell* beyond = cellBeyondHeader(row)) {
            refuse(row, beyond,
                   "more cells than the header: a decimal comma? " + quoted(beyond->text) +
                       " has no column, and the row is not scored");
            const CsvCell* g = cell(row, Gender);
            const CsvCell* a = cell(row, Age);
            pupil_.gender = g ? genderOf(g->text) : 0;
            pupil_.age = a ? ageOf(a->text).value_or(0) : 0;
            for (int c = SitUps; c <= ShuttleRun; ++c)
                if (const CsvCell* result = cell(row, c))
                    pupil_.results[static_cast<std::size_t>(c - SitUps)] = text(*result, scratch);
            return;
        }
        const bool known = readPupil(row);
        bool refused = !known;
        int total = 0;
        for (int c = SitUps; c <= ShuttleRun; ++c) {
            const ScoredEvent event = eventOf(c);
            const std::size_t e = static_cast<std::size_t>(event);
            const CsvCell* result = cell(row, c);
            if (!result || result->text.empty() || absent(result->text)) {
                if (!pupil_.missing.empty()) pupil_.missing += ", ";
                pupil_.missing += kEventNames[e];
                continue;
            }
            const std::string_view given = text(*result, scratch);
            const RememberedResult* seen = known && memo_ ? memo_->find(e, pupil_.gender, pupil_.age, given) : nullptr;
            if (seen) {
                pupil_.results[e] = seen->label();
                pupil_.points[e] = seen->points();
                total += seen->points();
                continue;
            }
            pupil_.results[e] = given;
            if (!known) continue;
            const TableShape& shape = tableShape(lookupTable(event, pupil_.gender, modifiedTables_));
            entry_.clear();
            const EntryRead read = readEntry(event, pupil_.results[e], entry_, columns_.units[e]);
            std::optional<Points> found;
            if (read == EntryRead::Entry)
                found = lookupPoints(tables_, event, pupil_.gender, pupil_.age, entry_, modifiedTables_);
            if (!found) {
                refused = true;
                refuse(row, result, refusal(e, *result, read, entry_, shape));
                continue;
            }
            pupil_.results[e] = measurementLabel(shape, found->first * shape.unitsPerMajor() + found->second);
            pupil_.points[e] = found->points;
            total += found->points;
            if (memo_) memo_->keep(pupil_.results[e], found->points);
        }
        if (!refused) pupil_.total = total;
    }

    // The added column's value for the pupil just scored, in `number` where
    // it is a number.
    std::string_view addedValue(int added, char (&number)[12]) const {
        const std::optional<int> n = added < kScoredEvents  ? pupil_.points[static_cast<std::size_t>(added)]
                                     : added == kTotalAdded ? pupil_.total
                                                            : std::nullopt;
        if (added == kAwardAdded) return pupil_.award();
        if (added == kMissingAdded) return pupil_.missing;
        if (!n) return {};
        // Points and totals are under 1000: three digits at most, written
        // without the call.
        if (*n >= 0 && *n < 1000) {
            char* to = number;
            if (*n >= 100) *to++ = static_cast<char>('0' + *n / 100);
            if (*n >= 10) *to++ = static_cast<char>('0' + *n / 10 % 10);
            *to++ = static_cast<char>('0' + *n % 10);
            return {number, static_cast<std::size_t>(to - number)};
        }
        const auto end = std::to_chars(number, number + sizeof number, *n).ptr;
        return {number, static_cast<std::size_t>(end - number)};
    }

    // The row as it came, its added columns filled (emptied for an empty
    // row); cells past the header's width follow, as far as any holds text.
    // Written straight into the room of the longest row yet.
    void write(const CsvRow& row, bool scored) {
        const char separator = reader_.separator();
        const std::string_view lineEnd = reader_.lineEnd();
        std::size_t end = row.cells.size();
        while (end > columns_.width && row.cells[end - 1].text.empty()) --end;
        std::size_t room = lineEnd.size() + end + columns_.header.size() + csvCellRoom(pupil_.missing.size());
        for (const CsvCell& c : row.cells) room += csvCellRoom(c.text.size());
        room += columns_.header.size() * csvCellRoom(12);  // an added number or award
        if (out_.size() < room) out_.resize(room);
        char* const start = out_.data();
        char* to = start;
        char number[12];
        // Held in locals: a byte written through `to` could, for all the
        // compiler knows, change the columns, which it would then read again.
        const std::size_t width = columns_.header.size(), cells = row.cells.size();
        const int* const addedAt = columns_.added.data();
        const CsvCell* const cell = row.cells.data();
        for (std::size_t i = 0; i < width; ++i) {
            if (i) *to++ = separator;
            const int added = addedAt[i];
            if (added >= 0 && added != kMissingAdded) {
                // A number, YES, NO or ?: never quoted.
                if (!scored) continue;
                to = copyBytes(to, addedValue(added, number));
                continue;
            }
            std::string_view value;
            if (added >= 0)
                value = scored ? addedValue(added, number) : std::string_view();
            else if (i < cells)
                value = cell[i].text;
            to = writeCsvCell(to, value, separator);
        }
        for (std::size_t i = columns_.width; i < end; ++i) {
            *to++ = separator;
            to = writeCsvCell(to, cell[i].text, separator);
        }
        to = copyBytes(to, lineEnd);
        listener_.write({start, static_cast<std::size_t>(to - start)});
    }

    const ScoreTables& tables_;
    const Setting modifiedTables_;
    const ClassColumns& columns_;
    const CsvReader& reader_;
    ClassListListener& listener_;
    // Kept from row to row, so that a row takes no new room.
    ClassPupil pupil_;
    std::vector<CsvCell> nameCells_;
    std::vector<std::string> names_;
    std::string entry_, out_, above_;
    int spreadsheetRow_ = 1;
    ResultMemo* memo_;
};

// Everything told, kept.
class KeepingListener : public ClassListListener {
public:
    explicit KeepingListener(ClassList& list) : list_(list) {}
    void write(std::string_view bytes) override {
        list_.csv += bytes;
        ++lines_;
    }
    void noColumn(const std::string& message) override { list_.noColumn = message; }
    void refused(const ClassRefusal& refusal) override { list_.refusals.push_back(refusal); }
    void notice(const ClassRefusal& notice) override { list_.notices.push_back(notice); }
    void pupil(const ClassPupil& pupil, const std::vector<CsvCell>&) override { list_.pupils.push_back(pupil); }
    int lines() const { return lines_; }

private:
    ClassList& list_;
    int lines_ = 0;
};

}  // namespace

std::string_view ClassPupil::award() const {
    if (refused()) return "?";
    return missing.empty() && earnsAward(*total) ? "YES" : "NO";
}

std::optional<CsvFault> scoreClassList(CsvReader& reader, const ScoreTables& tables, const Setting& modifiedTables,
                                       ClassListListener& listener) {
    CsvRow row;
    ClassColumns columns;
    std::optional<CsvFault> notAList;
    std::string above;  // the rows above the header, as they are written back
    int rows = 0;
    // The header is the first row that names a gender and an age column.
    for (;;) {
        if (!reader.next(row))
            return reader.fault() ? reader.fault()
                   : notAList     ? notAList
                                  : CsvFault{1, 1, "the file is empty; it should begin with the header row"};
        ++rows;
        std::optional<CsvFault> fault = blank(row) ? std::nullopt : findClassColumns(row, columns);
        if (!blank(row) && !fault) break;
        if (fault && !notAList) notAList = fault;
        if (rows == kHeaderSearchRows)
            return notAList.value_or(CsvFault{1, 1, "the first rows are blank; the list begins with its header row"});
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            if (i) above += reader.separator();
            appendCsvCell(above, row.cells[i].text, reader.separator());
        }
        above += reader.lineEnd();
    }
    if (rows > 1)
        listener.notice({row.line, 1,
                         "the header row is row " + std::to_string(rows) +
                             "; the rows above it are written back as they are, unscored",
                         columnLetters(0) + std::to_string(rows)});
    if (!columns.noColumn.empty()) listener.noColumn(columns.noColumn);
    ResultMemo memo;
    RowScorer scorer(tables, modifiedTables, columns, reader, listener, &memo);
    scorer.writeAbove(std::move(above));
    scorer.headerAt(rows);
    scorer.writeHeader();
    while (reader.next(row)) scorer.row(row);
    return reader.fault();
}

std::optional<CsvFault> scoreClassList(std::string_view text, const ScoreTables& tables, const Setting& modifiedTables,
                                       ClassList& list) {
    list = ClassList{};
    CsvReader reader(text);
    KeepingListener keeping(list);
    std::optional<CsvFault> fault = scoreClassList(reader, tables, modifiedTables, keeping);
    if (fault) {
        list = ClassList{};
        return fault;
    }
    list.byteOrderMark = reader.byteOrderMark();
    list.utf8 = reader.utf8();
    list.lineEnd = reader.lineEnd();
    list.rows = keeping.lines() - 1;
    return std::nullopt;
}

bool scoreClassRow(const CsvRow& row, const ClassColumns& columns, const ScoreTables& tables,
                   const Setting& modifiedTables, ClassPupil& pupil, std::vector<ClassRefusal>& refusals) {
    class OneRow : public ClassListListener {
    public:
        OneRow(ClassPupil& pupil, std::vector<ClassRefusal>& refusals) : pupil_(pupil), refusals_(refusals) {}
        void write(std::string_view) override {}
        void noColumn(const std::string&) override {}
        void refused(const ClassRefusal& refusal) override { refusals_.push_back(refusal); }
        void pupil(const ClassPupil& pupil, const std::vector<CsvCell>&) override {
            pupil_ = pupil;
            scored = true;
        }
        bool scored = false;

    private:
        ClassPupil& pupil_;
        std::vector<ClassRefusal>& refusals_;
    };
    const CsvReader utf8Text{std::string_view()};
    OneRow listener(pupil, refusals);
    RowScorer(tables, modifiedTables, columns, utf8Text, listener).row(row);
    return listener.scored;
}

std::string classTemplate() {
    return std::string("Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n") +
           "Example Girl,Girl,10,24,10,\"4'8\"\"\",3,1:05\n" + "Example Boy,Boy,12,40,15,5-10,8,0:58\n";
}
