// The class screen's list: the index of rows, the rows held, their changes
// with undo and redo, and the list written back whole.
#include "class_file.h"

#include <algorithm>
#include <charconv>

#include "windows_1252.h"

namespace {

// Rows read from the file kept for the screen's next redraw; more are read again.
constexpr std::size_t kShownRows = 512;

class TextBytes : public ClassFileBytes {
public:
    explicit TextBytes(std::string text) : text_(std::move(text)) {}
    std::uint64_t size() const override { return text_.size(); }
    // A read is whole or false: 10 bytes asked for at offset 95 of 100 leave 5 in `to` and return
    // false. The offset is checked first because assign throws for one past the end.
    bool read(std::uint64_t offset, std::size_t length, std::string& to) override {
        if (offset > text_.size()) return false;
        to.assign(text_, static_cast<std::size_t>(offset), length);
        return to.size() == length;
    }

private:
    std::string text_;
};

// The file from its start, for the one reading through at the opening.
class Streamed : public CsvSource {
public:
    explicit Streamed(ClassFileBytes& bytes) : bytes_(bytes) {}
    // Returns 0 both at the end and when a read fails. failed_ is set only if bytes were still
    // due, which is how open tells a broken source from a finished one.
    std::size_t read(char* to, std::size_t room) override {
        const std::uint64_t left = bytes_.size() - std::min(bytes_.size(), at_);
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
        if (n == 0 || !bytes_.read(at_, n, piece_)) {
            failed_ = n != 0;
            return 0;
        }
        std::copy(piece_.begin(), piece_.end(), to);
        at_ += n;
        return n;
    }
    bool failed() const { return failed_; }

private:
    ClassFileBytes& bytes_;
    std::uint64_t at_ = 0;
    std::string piece_;
    bool failed_ = false;
};

// The pair is tried first, since taking the line feed alone would leave the carriage return in the
// row's last cell. An empty view means the row has no line end.
std::string_view lineEndOf(std::string_view row) {
    if (row.ends_with("\r\n")) return row.substr(row.size() - 2);
    if (row.ends_with('\n') || row.ends_with('\r')) return row.substr(row.size() - 1);
    return {};
}

// Each cell's bytes as written, blanks and quotes and all: a quote opens a
// quoted cell only where the cell begins after blanks, as the reader has it
// (a tab is a blank unless it separates).
std::vector<std::string_view> rawCells(std::string_view body, char separator) {
    // The pieces are views into body, which must outlive them. An empty body gives one empty cell,
    // and a separator at the very end gives an empty cell after it, so a,b, makes three.
    std::vector<std::string_view> cells;
    std::size_t i = 0;
    auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
    for (;;) {
        const std::size_t start = i;
        while (i < body.size() && blank(body[i])) ++i;
        if (i < body.size() && body[i] == '"') {
            for (++i; i < body.size(); ++i) {
                if (body[i] != '"') continue;
                // A doubled quote is a quote within the cell, so both are stepped over and the
                // cell stays open; separators are passed over until a single quote closes it.
                if (i + 1 < body.size() && body[i + 1] == '"') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        }
        while (i < body.size() && body[i] != separator) ++i;
        cells.push_back(body.substr(start, i - start));
        if (i == body.size()) return cells;
        ++i;
    }
}

// With five events, 0 to 4 are their points, 5 the total, 6 the award and 7 the missing events.
// Points or a total that could not be given come back as an empty text, not as 0.
std::string addedValue(const ClassPupil& pupil, int added) {
    if (added == kAwardAdded) return std::string(pupil.award());
    if (added == kMissingAdded) return pupil.missing;
    const std::optional<int> n = added < kScoredEvents ? pupil.points[static_cast<std::size_t>(added)] : pupil.total;
    return n ? std::to_string(*n) : std::string();
}

}  // namespace

bool scoreClassCells(const std::vector<std::string>& cells, const ClassColumns& columns, const ScoreTables& tables,
                     const Setting& modifiedTables, ClassPupil& pupil, std::vector<ClassRefusal>& refusals) {
    CsvRow row;
    for (std::size_t i = 0; i < cells.size(); ++i) row.cells.push_back(CsvCell{cells[i], 1, static_cast<int>(i) + 1});
    return scoreClassRow(row, columns, tables, modifiedTables, pupil, refusals);
}

std::unique_ptr<ClassFileBytes> classFileBytes(std::string text) {
    return std::make_unique<TextBytes>(std::move(text));
}

// Reads the list through once to check it and to note where its rows lie, without keeping their
// texts. The source moves into bytes_ only after everything was read without a fault, so a failed
// open leaves nothing to read rows from.
std::optional<CsvFault> ClassFile::open(std::unique_ptr<ClassFileBytes> bytes) {
    *this = ClassFile{};
    Streamed source(*bytes);
    CsvReader reader(source);
    CsvRow row;
    auto unread = [&] { return CsvFault{reader.line(), 1, "the file could not be read to its end"}; };
    std::optional<CsvFault> notAList;
    std::uint64_t headerStart = 0;
    // The header is found as the class command finds it; the rows above
    // it are written back as they came.
    for (int rows = 1;; ++rows) {
        // Taken before each row is read, so once the header is found this is the offset of its
        // first byte, and the rows passed over lie before it.
        headerStart = reader.offset();
        if (!reader.next(row)) {
            if (source.failed()) return unread();
            return reader.fault() ? reader.fault()
                   : notAList     ? notAList
                                  : CsvFault{1, 1, "the file is empty; it should begin with the header row"};
        }
        const bool blank =
            std::all_of(row.cells.begin(), row.cells.end(), [](const CsvCell& c) { return c.text.empty(); });
        std::optional<CsvFault> fault = blank ? std::nullopt : findClassColumns(row, columns_);
        if (!blank && !fault) break;
        // The first row that failed as a header gives the reason, not the last one tried.
        if (fault && !notAList) notAList = fault;
        if (rows == kHeaderSearchRows)
            return notAList.value_or(CsvFault{1, 1, "the first rows are blank; the list begins with its header row"});
    }
    std::uint64_t end = reader.offset();
    // The header's end is where row 0 starts, and each row read adds its own end, so row id runs
    // from offsets_[id] to offsets_[id + 1]; three rows make four offsets.
    offsets_.push_back(end);
    // The UTF-8 byte order mark is three bytes long. It stays out of aboveBytes_ because write
    // puts it back from bom_, and would otherwise write it twice.
    const std::uint64_t mark = reader.byteOrderMark() ? 3 : 0;
    if (!bytes->read(mark, static_cast<std::size_t>(headerStart - mark), aboveBytes_) ||
        !bytes->read(headerStart, static_cast<std::size_t>(end - headerStart), headerBytes_))
        return unread();
    for (;;) {
        if (!reader.next(row)) break;
        end = reader.offset();
        offsets_.push_back(end);
    }
    // To the reader a failed source is just an early end, so the source is asked first; a fault
    // found in the cut-off text would hide the real reason.
    if (source.failed()) return unread();
    if (reader.fault()) return reader.fault();
    separator_ = reader.separator();
    lineEnd_ = std::string(reader.lineEnd());
    utf8_ = reader.utf8();
    bom_ = reader.byteOrderMark();
    for (const std::string& name : columns_.header) header_.push_back(utf8_ ? name : utf8FromWindows1252(name));
    // Ids below indexed() are rows of the file; inserted rows take ids from here upwards and have
    // no bytes behind them.
    nextId_ = static_cast<std::uint32_t>(indexed());
    bytes_ = std::move(bytes);
    return std::nullopt;
}

// False means an inserted row, which callers must take from held_. A row of the file that cannot
// be read throws instead, so it is not mistaken for an empty one.
bool ClassFile::readRaw(std::uint32_t id, RawRow& raw) {
    if (id >= indexed()) return false;
    const std::uint64_t from = offsets_[id], to = offsets_[id + 1];
    if (!bytes_->read(from, static_cast<std::size_t>(to - from), raw.bytes))
        throw Failure(ErrorCode::InputPastEnd, "the class list could not be read again");
    raw.lineEnd = lineEndOf(raw.bytes);
    const std::string_view body = std::string_view(raw.bytes).substr(0, raw.bytes.size() - raw.lineEnd.size());
    raw.cells = rawCells(body, separator_);
    return true;
}

// Parses one row with the separator and encoding settled at the opening, so that no row is read by
// different rules from the rest. The texts are UTF-8, and there is at least one cell even for an
// empty row.
std::vector<std::string> ClassFile::textsOf(const RawRow& raw) {
    const std::string_view body = std::string_view(raw.bytes).substr(0, raw.bytes.size() - raw.lineEnd.size());
    CsvReader reader(body, separator_, utf8_);
    CsvRow row;
    std::vector<std::string> texts;
    if (reader.next(row))
        for (const CsvCell& c : row.cells) texts.push_back(utf8_ ? std::string(c.text) : utf8FromWindows1252(c.text));
    if (texts.empty()) texts.emplace_back();
    return texts;
}

// held_ is asked before shown_, so shown_ may keep the file's own text through edits and serves
// again when undo lets go of a held row. It is emptied whole at the limit, before the new row goes
// in.
std::vector<std::string> ClassFile::cells(int row) {
    const std::uint32_t id = idAt(row);
    if (auto held = held_.find(id); held != held_.end()) return held->second.cells;
    if (auto shown = shown_.find(id); shown != shown_.end()) return shown->second;
    if (shown_.size() >= kShownRows) shown_.clear();
    RawRow raw;
    readRaw(id, raw);
    return shown_[id] = textsOf(raw);
}

bool ClassFile::typedInto(int row, std::size_t cell) const {
    const auto held = held_.find(idAt(row));
    return held != held_.end() && cell < held->second.typed.size() && held->second.typed[cell];
}

// While order_ is empty the rows stand in the file's order. The first insertion or deletion fills
// it with 0, 1, 2 and so on, which must happen before a position in it is used.
void ClassFile::materialiseOrder() {
    if (!order_.empty()) return;
    order_.resize(indexed());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
}

// Plays a change forward for record and redo, backward for undo. A cell change without a row
// before it means the row was not held, so undoing it erases the held row and the file's text
// shows again.
void ClassFile::apply(const Change& change, bool forward) {
    const std::optional<HeldRow>& now = forward ? change.after : change.before;
    switch (change.kind) {
        case Change::Cell:
            if (now)
                held_[change.id] = *now;
            else
                held_.erase(change.id);
            break;
        case Change::Insert:
        case Change::Delete:
            materialiseOrder();
            // Insertion played forward and deletion played backward both put the id in; the other
            // two take it out. A row taken out stays in held_, so undoing a deletion brings its
            // typed cells back.
            if (forward == (change.kind == Change::Insert)) {
                order_.insert(order_.begin() + change.position, change.id);
                if (change.after) held_[change.id] = *change.after;
            } else {
                order_.erase(order_.begin() + change.position);
            }
            break;
    }
}

// A new change drops those that were undone. With five changes, two undone and the save made after
// the fifth, done_ is 3 and savedAt_ 5, so the saved state is gone; a save at 3 or earlier can
// still be reached by undo.
void ClassFile::record(Change change) {
    history_.resize(done_);
    if (savedAt_ > done_) savedAt_ = SIZE_MAX;  // the saved state can no longer be reached
    apply(change, true);
    history_.push_back(std::move(change));
    ++done_;
}

// The whole row is recorded before and after the change, so undo needs no other source. Only a
// cell already typed with the same text is left alone; the same text put into an untouched cell
// still marks it as typed.
void ClassFile::setCell(int row, std::size_t cell, std::string text) {
    const std::uint32_t id = idAt(row);
    std::optional<HeldRow> before;
    if (auto held = held_.find(id); held != held_.end()) before = held->second;
    HeldRow after = before ? *before : HeldRow{cells(row), {}};
    // The row grows to the header's width, or further if the cell lies beyond it; the cells added
    // are empty and not typed.
    const std::size_t width = std::max({cell + 1, after.cells.size(), columns_.width});
    after.cells.resize(width);
    after.typed.resize(width);
    if (after.cells[cell] == text && after.typed[cell]) return;
    after.cells[cell] = std::move(text);
    after.typed[cell] = true;
    record(Change{Change::Cell, row, id, std::move(before), std::move(after)});
}

// All cells count as typed, there being no bytes in the file to copy them from. `at` may equal the
// number of rows, which puts the new one last.
void ClassFile::insertRow(int at) {
    const std::size_t width = std::max<std::size_t>(columns_.width, 1);
    HeldRow empty{std::vector<std::string>(width), std::vector<bool>(width, true)};
    record(Change{Change::Insert, at, nextId_++, std::nullopt, std::move(empty)});
}

void ClassFile::deleteRow(int at) { record(Change{Change::Delete, at, idAt(at), std::nullopt, std::nullopt}); }

// done_ counts the changes in force: those before it in history_ can be undone, those from it on
// can be redone.
bool ClassFile::undo() {
    if (done_ == 0) return false;
    apply(history_[--done_], false);
    return true;
}

bool ClassFile::redo() {
    if (done_ == history_.size()) return false;
    apply(history_[done_++], true);
    return true;
}

// The rows are given by id, not by their place on the screen, and openedCell takes the same
// numbers. Sorting makes the result independent of the order held_ is walked in.
std::vector<std::pair<int, std::size_t>> ClassFile::typedCells() const {
    std::vector<std::pair<int, std::size_t>> typed;
    for (const auto& [id, row] : held_)
        for (std::size_t c = 0; c < row.typed.size(); ++c)
            if (row.typed[c]) typed.emplace_back(static_cast<int>(id), c);
    std::sort(typed.begin(), typed.end());
    return typed;
}

// The cell as the file has it, whatever was typed since. An inserted row, or a cell past the row's
// end, gives an empty text.
std::string ClassFile::openedCell(int row, std::size_t cell) {
    RawRow raw;
    if (!readRaw(static_cast<std::uint32_t>(row), raw)) return {};
    const std::vector<std::string> texts = textsOf(raw);
    return cell < texts.size() ? texts[cell] : std::string();
}

// Equal lengths prove nothing, as one row deleted and another inserted leave the count as it was;
// so the ids are compared too.
bool ClassFile::reordered() const {
    if (order_.empty()) return false;
    if (order_.size() != indexed()) return true;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i] != i) return true;
    return false;
}

// Untouched cells go out as their original bytes, quotes and blanks included, while typed ones are
// written afresh. The row is scored anew from its current texts with the tables given.
void ClassFile::writeRow(std::uint32_t id, const ScoreTables& tables, const Setting& modifiedTables, bool last,
                         std::string& out) {
    RawRow raw;
    const bool fromFile = readRaw(id, raw);
    const auto held = held_.find(id);
    const std::vector<std::string> texts = held != held_.end() ? held->second.cells : textsOf(raw);
    auto typed = [&](std::size_t i) {
        return !fromFile || (held != held_.end() && i < held->second.typed.size() && held->second.typed[i]);
    };
    ClassPupil pupil;
    std::vector<ClassRefusal> refusals;
    const bool scored = scoreClassCells(texts, columns_, tables, modifiedTables, pupil, refusals);
    auto cell = [&](std::size_t i) {
        if (i >= texts.size()) return;
        if (!typed(i) && i < raw.cells.size())
            out += raw.cells[i];
        else if (utf8_)
            appendCsvCell(out, texts[i], separator_);
        else  // typed as the file's code page can hold it
            appendCsvCell(out, windows1252FromUtf8(texts[i]).value_or(texts[i]), separator_);
    };
    // The separator is written even where the row has no such cell, so a short row is filled out
    // to the header. Added columns are replaced wherever they stand, and left empty if the row
    // could not be scored.
    for (std::size_t i = 0; i < columns_.header.size(); ++i) {
        if (i) out += separator_;
        if (columns_.added[i] >= 0)
            appendCsvCell(out, scored ? addedValue(pupil, columns_.added[i]) : std::string(), separator_);
        else
            cell(i);
    }
    // Cells beyond the header's last name follow the added columns, less the empty ones at the
    // end. With a width of 7 and eight columns appended, a row's cells 7 and 8 come out at 15 and
    // 16.
    std::size_t end = texts.size();
    while (end > columns_.width && texts[end - 1].empty()) --end;
    for (std::size_t i = columns_.width; i < end; ++i) {
        out += separator_;
        cell(i);
    }
    // A last row without a line end keeps none; one that is no longer last gets one.
    if (fromFile && !raw.lineEnd.empty())
        out += raw.lineEnd;
    else if (!fromFile || !last)
        out += lineEnd_;
}

// Rows are read from bytes_ while pieces are handed out, so `out` must not overwrite that source.
void ClassFile::write(const ScoreTables& tables, const Setting& modifiedTables,
                      const std::function<void(std::string_view)>& out) {
    std::string piece = (bom_ ? "\xef\xbb\xbf" : "") + aboveBytes_;
    const std::string_view headerRow = headerBytes_;
    const std::string_view headerEnd = lineEndOf(headerRow);
    const std::vector<std::string_view> raw =
        rawCells(headerRow.substr(0, headerRow.size() - headerEnd.size()), separator_);
    // The list's own header cells are copied as written; the names appended by the scoring have no
    // bytes in the file and are made into CSV cells.
    for (std::size_t i = 0; i < columns_.header.size(); ++i) {
        if (i) piece += separator_;
        if (i < columns_.width && i < raw.size())
            piece += raw[i];
        else
            appendCsvCell(piece, columns_.header[i], separator_);
    }
    // A header that ended the file has no line end of its own and takes the list's, or a row
    // inserted below it would run on in the same line.
    piece += headerEnd.empty() ? std::string_view(lineEnd_) : headerEnd;
    for (int r = 0; r < rows(); ++r) {
        writeRow(idAt(r), tables, modifiedTables, r + 1 == rows(), piece);
        // Handed on once it reaches 1 MiB, so memory holds about one piece however long the list
        // is.
        if (piece.size() >= (std::size_t{1} << 20)) {
            out(piece);
            piece.clear();
        }
    }
    // Blank lines after the last row stay as they were.
    const std::uint64_t tail = offsets_.back(), size = bytes_->size();
    std::string rest;
    if (size > tail && bytes_->read(tail, static_cast<std::size_t>(size - tail), rest)) piece += rest;
    out(piece);
}
