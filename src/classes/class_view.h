// What the class screen's parts share while it runs: the list, the grid's
// columns, where the cursor and the window stand, the order shown and the
// class's figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "class_file.h"
#include "class_file_disk.h"
#include "program.h"

// One column of the grid: a cell of the file, or what the scoring adds.
struct GridColumn {
    enum Kind { Cell, Points, Total, Award } kind = Cell;
    std::size_t cell = 0;  // the file's cell, for Cell
    int field = -1;        // the ClassColumn it holds, -1 for another of the file's
    int event = 0;         // for Points
    std::string title;     // code page 437
    int width = 0;
};

// Rows of pupils on the screen, the first of them, and the other lines.
constexpr int kTitleRow = 1, kHeaderRow = 2, kFirstGridRow = 3, kGridRows = 20;
constexpr int kHintRow = 23, kMessageRow = 24, kLegendRow = 25;

struct ClassFigures {
    int pupils = 0, scored = 0, awards = 0;
    int counted = 0;  // rows counted so far
    bool done = false;
};

enum class ClassOrder { File, Name, Total, Award };

struct ClassView {
    ClassView(Program& program, std::string path) : p(program), path(std::move(path)) {}
    Program& p;
    std::string path;
    ClassFile file;
    std::optional<FileStamp> stamp;   // of the file as opened or last saved; none: not on disk yet
    std::vector<GridColumn> columns;  // the name's first, kept in view
    int row = 0, column = 0;          // the cursor: a row as shown, a column of `columns`
    int top = 0, left = 1;            // the first row and the first sideways column in view
    ClassOrder order = ClassOrder::File;
    std::vector<int> shown;  // the file's row for each row shown; empty in the file's order
    std::string message;     // said on the message line until the next key
    bool readOnly = false;   // a spreadsheet file, shown but never written
    ClassFigures figures;

    int fileRow(int shownRow) const { return shown.empty() ? shownRow : shown[static_cast<std::size_t>(shownRow)]; }
    const Setting& modifiedTables() const { return p.settings.modifiedTables; }
};

// The grid's columns for the list: name, gender, age, the results, the
// points, total and award, then every other column of the file.
std::vector<GridColumn> gridColumns(const ClassFile& file);
// The row's pupil as scored now, with what is refused; false for a blank
// row. By the file's row, or by the row shown.
bool scoreFileRow(ClassView& view, int fileRow, ClassPupil& pupil, std::vector<ClassRefusal>& refusals);
bool scoreShownRow(ClassView& view, int shownRow, ClassPupil& pupil, std::vector<ClassRefusal>& refusals);
// The title line with the file's name and the class's figures.
void drawClassTitle(ClassView& view);
// The whole screen drawn again.
void drawClassScreen(ClassView& view);
// The file's name without its folder, as the screen shows it.
std::string shownFileName(const std::string& path);
// Where a grid column in view starts on the screen.
int screenColumnOf(const ClassView& view, int gridColumn);
// The cursor kept in view, the window moved as little as it takes.
void scrollToCursor(ClassView& view);
// A box with the lines, waiting for one of the keys (upper case; its lower
// case counts too, and Esc when listed as 27); the key pressed.
char askInBox(ClassView& view, const std::vector<std::string>& lines, std::string_view keys);
// The figures counted again from the first row, a piece a tick.
void recountFigures(ClassView& view);
void countFigures(ClassView& view, int rows);

// Whether the list may be changed; the reason said and a beep when not.
bool mayChange(ClassView& view);

// Saving with F3: the spreadsheet's lock said, a file changed on disk
// merged; false when nothing was written.
bool saveClassFile(ClassView& view);
// The class's Student Scoring Sheets, through the print-run boxes.
void printClassFromScreen(ClassView& view);
// The key that ended the editing of the current cell (0 for Enter), with
// its text typed into the list unless the editing was left with Esc.
// `first` is the key that began it: a character, or 0 to go on from the cell's text.
int editCurrentCell(ClassView& view, char first);
