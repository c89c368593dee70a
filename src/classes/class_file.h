// The class list the class screen edits. The instructor's file is read
// through once to find where each row starts; a row is read again from the
// file when it is shown, and only the rows changed are held in memory, so
// that a district's list of millions of rows costs an offset a row. Saving
// writes the file whole again: every cell not typed into as its bytes came,
// the typed cells in the file's own quoting, separator and encoding, and the
// points, total and award of every row added or filled again. Every change
// can be undone and redone back to the opening.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "class_columns.h"
#include "class_list.h"
#include "csv_reader.h"

// The bytes of the file, read where they are asked for.
class ClassFileBytes {
public:
    virtual ~ClassFileBytes() = default;
    virtual std::uint64_t size() const = 0;
    // `length` bytes from `offset` into `to`; false when they could not be read.
    virtual bool read(std::uint64_t offset, std::size_t length, std::string& to) = 0;
};
std::unique_ptr<ClassFileBytes> classFileBytes(std::string text);

// A row's cells in UTF-8, scored as the list scores its rows; a refusal's
// column is its cell's, from 1. False for a blank row.
bool scoreClassCells(const std::vector<std::string>& cells, const ClassColumns& columns, const ScoreTables& tables,
                     const Setting& modifiedTables, ClassPupil& pupil, std::vector<ClassRefusal>& refusals);

class ClassFile {
public:
    // Reads the list through, as the class command reads it; its fault, or
    // why the bytes could not be read, when it is not a class list it reads.
    std::optional<CsvFault> open(std::unique_ptr<ClassFileBytes> bytes);

    const ClassColumns& columns() const { return columns_; }
    // The header's names as written back (the added columns among them).
    const std::vector<std::string>& header() const { return header_; }
    bool utf8() const { return utf8_; }
    char separator() const { return separator_; }
    int rows() const { return static_cast<int>(order_.empty() ? indexed() : order_.size()); }

    // The cells of a row in UTF-8, as many as it has; throws Failure when
    // the file can no longer be read.
    std::vector<std::string> cells(int row);
    std::string cell(int row, std::size_t cell) {
        const std::vector<std::string> c = cells(row);
        return cell < c.size() ? c[cell] : std::string();
    }
    bool typedInto(int row, std::size_t cell) const;

    void setCell(int row, std::size_t cell, std::string text);
    void insertRow(int at);
    void deleteRow(int at);
    bool undo();
    bool redo();
    // Whether the list differs from the file as it was opened or last saved.
    bool changed() const { return done_ != savedAt_; }
    void markSaved() { savedAt_ = done_; }
    // Whether rows were added or removed since the opening.
    bool reordered() const;
    // The cells typed into since the opening, by row, and each one's text
    // as the file had it then (rows as they were opened: none added or removed).
    std::vector<std::pair<int, std::size_t>> typedCells() const;
    std::string openedCell(int row, std::size_t cell);

    // The whole list as it is written, in pieces.
    void write(const ScoreTables& tables, const Setting& modifiedTables,
               const std::function<void(std::string_view)>& out);

private:
    struct HeldRow {
        std::vector<std::string> cells;  // UTF-8
        std::vector<bool> typed;
    };
    struct Change {
        enum Kind { Cell, Insert, Delete } kind;
        int position;
        std::uint32_t id;
        std::optional<HeldRow> before, after;
    };
    struct RawRow {
        std::string bytes;
        std::vector<std::string_view> cells;  // each cell's bytes as written
        std::string_view lineEnd;
    };

    std::size_t indexed() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    std::uint32_t idAt(int row) const { return order_.empty() ? static_cast<std::uint32_t>(row) : order_[row]; }
    void materialiseOrder();
    bool readRaw(std::uint32_t id, RawRow& raw);
    std::vector<std::string> textsOf(const RawRow& raw);
    void apply(const Change& change, bool forward);
    void record(Change change);
    void writeRow(std::uint32_t id, const ScoreTables& tables, const Setting& modifiedTables, bool last,
                  std::string& out);

    std::unique_ptr<ClassFileBytes> bytes_;
    ClassColumns columns_;
    std::vector<std::string> header_;
    std::string aboveBytes_;              // the rows above the header, as they came
    std::string headerBytes_;             // the header row as it came, line end and all
    std::vector<std::uint64_t> offsets_;  // each row's first byte, then the end of the last
    std::vector<std::uint32_t> order_;    // the rows' ids; empty while they stand as indexed
    std::uint32_t nextId_ = 0;
    std::unordered_map<std::uint32_t, HeldRow> held_;
    std::unordered_map<std::uint32_t, std::vector<std::string>> shown_;  // rows read lately
    std::vector<Change> history_;
    std::size_t done_ = 0, savedAt_ = 0;
    char separator_ = ',';
    std::string lineEnd_ = "\n";
    bool utf8_ = true, bom_ = false;
};
