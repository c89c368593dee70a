// The class screen's grid: its columns, the rows in view with their live
// points, the header, the hint and message lines, the key legend, and the
// class's figures counted a piece a tick.
#include <algorithm>

#include "class_sheet.h"
#include "class_view.h"

namespace {

// Lays the class out as grid columns and paints the screen from the view's state. gridColumns
// settles the columns from the file's header; placed then gives those in view their screen
// positions, which the header, the rows and scrollToCursor share. Each row painted is read and
// scored anew, so its points follow the cells as they stand. scrollToCursor brings the cursor into
// range before a drawing, which indexes the columns by it unchecked. The class's figures are
// counted apart from the drawing, a few rows a call.
struct Known {
    int field;
    const char* title;
    int width;
};
// Widths that put the whole scored class in 80 columns.
constexpr Known kKnown[] = {{Gender, "Sex", 4},     {Age, "Age", 4},       {SitUps, "SitUp", 5},  {PushUps, "PushU", 5},
                            {LongJump, "LJump", 5}, {PullUps, "PullU", 5}, {ShuttleRun, "Run", 4}};
// Indexed by event from 0, in the order the fields run from SitUps to ShuttleRun.
constexpr const char* kPointTitles[kScoredEvents] = {"SU", "PU", "LJ", "PL", "SR"};
// The name's 13, the known columns' 32, seven score columns of 3 and 14 gaps make 13 + 32 + 21 +
// 14 = 80, so widening any of them pushes the award off the edge.
constexpr int kNameWidth = 13, kOtherWidth = 10;

const uint8_t kText = makeAttribute(Colour::Yellow, Colour::Red);
const uint8_t kBar = makeAttribute(Colour::Yellow, Colour::Blue);
const uint8_t kScore = makeAttribute(Colour::BrightWhite, Colour::Red);
const uint8_t kYes = makeAttribute(Colour::LightGreen, Colour::Red);
const uint8_t kRefused = makeAttribute(Colour::BrightWhite, Colour::Magenta);
const uint8_t kHeading = makeAttribute(Colour::BrightWhite, Colour::Blue);

// Pads short text with blanks to `width`, which wipes what stood there, and stops at the right
// edge. Each byte takes one screen cell; columns count from 1.
void put(Console& c, int row, int column, std::string_view text, int width, uint8_t attr) {
    for (int i = 0; i < width && column + i <= kScreenColumns; ++i)
        c.putCell(row, column + i,
                  ScreenCell{i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : uint8_t{' '}, attr});
}

void fill(Console& c, int row, uint8_t attr) { put(c, row, 1, "", kScreenColumns, attr); }

// The screen columns each grid column takes, the name's first and then
// from `left` on as far as they fit.
std::vector<std::pair<int, int>> placed(const ClassView& v) {
    std::vector<std::pair<int, int>> at;  // (grid column, screen column)
    at.emplace_back(0, 1);
    int x = 1 + v.columns[0].width + 1;
    // A column is placed when its first cell is on the screen, so the last one may be cut by the
    // edge. `left` must be 1 or more, or the name column would be placed twice.
    for (int i = v.left; i < static_cast<int>(v.columns.size()) && x <= kScreenColumns; ++i) {
        at.emplace_back(i, x);
        x += v.columns[static_cast<std::size_t>(i)].width + 1;
    }
    return at;
}

// No value shows as a blank, to be told from a score of 0.
std::string number(const std::optional<int>& n) { return n ? std::to_string(*n) : std::string(); }

// What a grid column shows for a scored row.
std::string shownValue(const GridColumn& g, const std::vector<std::string>& cells, const ClassPupil& pupil,
                       bool scored) {
    switch (g.kind) {
        case GridColumn::Cell:
            // A row may have fewer cells than the header, and a column with no cell in the file
            // carries SIZE_MAX; both show as blank.
            return g.cell < cells.size() ? printableText(cells[g.cell]) : std::string();
        case GridColumn::Points:
            return scored ? number(pupil.points[static_cast<std::size_t>(g.event)]) : std::string();
        case GridColumn::Total:
            return scored ? number(pupil.total) : std::string();
        case GridColumn::Award:
            return scored ? std::string(pupil.award()) : std::string();
    }
    return {};
}

// A cut-off cell ends in this glyph, its whole text on the hint line.
constexpr char kCutMark = '\xaf';

// The text in the column's width. A result too long for it, say a
// spreadsheet's "00:02:00", shows as the program read it ("2:00") unless
// that would drop a fraction; anything else too long is cut visibly.
std::string fitted(const GridColumn& g, const std::string& text, const ClassPupil& pupil, bool scored) {
    const std::size_t width = static_cast<std::size_t>(g.width);
    if (text.size() <= width) return text;
    if (scored && g.kind == GridColumn::Cell && g.field >= SitUps && g.field <= ShuttleRun) {
        const std::size_t e = static_cast<std::size_t>(g.field - SitUps);
        const std::string& read = pupil.results[e];
        if (pupil.points[e] && !read.empty() && read.size() <= width && text.find_first_of(".,") == std::string::npos)
            return read;
    }
    // The mark takes the last place: 12 characters in a width of 10 keep their first 9.
    // drawClassScreen compares this result with the whole text to know when the hint line must
    // give it.
    return text.substr(0, width - 1) + kCutMark;
}

bool refusedAt(const GridColumn& g, const std::vector<ClassRefusal>& refusals) {
    if (g.kind != GridColumn::Cell) return false;
    for (const ClassRefusal& r : refusals)
        if (r.column == static_cast<int>(g.cell) + 1) return true;
    return false;
}

void drawRow(ClassView& v, int screenRow, int shownRow, const std::vector<std::pair<int, int>>& at) {
    Console& c = v.p.console;
    fill(c, screenRow, kText);
    if (shownRow >= v.file.rows()) return;
    const std::vector<std::string> cells = v.file.cells(v.fileRow(shownRow));
    ClassPupil pupil;
    std::vector<ClassRefusal> refusals;
    const bool scored = scoreShownRow(v, shownRow, pupil, refusals);
    for (const auto& [i, x] : at) {
        const GridColumn& g = v.columns[static_cast<std::size_t>(i)];
        const std::string text = fitted(g, shownValue(g, cells, pupil, scored), pupil, scored);
        // Later choices win: a refused cell overrides the plain colour, and the cursor's bar
        // overrides both. The award is compared after fitting, so its column needs a width of at
        // least 3 for "YES" to match.
        uint8_t attr = g.kind == GridColumn::Cell ? kText : kScore;
        if (g.kind == GridColumn::Award && text == "YES") attr = kYes;
        if (refusedAt(g, refusals)) attr = kRefused;
        if (shownRow == v.row && i == v.column) attr = kBar;
        put(c, screenRow, x, text, g.width, attr);
    }
}

std::string figuresText(const ClassView& v) {
    const ClassFigures& f = v.figures;
    std::string text = "Pupils " + std::to_string(f.pupils) + "  Scored " + std::to_string(f.scored) + "  Awards " +
                       std::to_string(f.awards);
    return f.done ? text : text + " ...";
}

// The current cell's limits, as the Compute Scores screen's panel gives them.
std::string hintOf(ClassView& v, const ClassPupil& pupil, const std::vector<ClassRefusal>& refusals) {
    const GridColumn& g = v.columns[static_cast<std::size_t>(v.column)];
    // A refusal of this cell comes before its limits, the first one found being shown. Refusals
    // count columns from 1, the grid's cells from 0.
    if (g.kind == GridColumn::Cell)
        for (const ClassRefusal& r : refusals)
            if (r.column == static_cast<int>(g.cell) + 1) return printableText(r.message);
    if (g.field == Gender) return panelWords(kGenderLimits[0], kGenderLimits[1]) + "  (Girl, Boy, G, B)";
    if (g.field == Age) return "5-17, " + panelWords(kAgeLimits[0], kAgeLimits[1]);
    if (g.field >= SitUps && g.field <= ShuttleRun) {
        // Any gender but a girl's, an unfilled one included, gets the boys' limits; the modified
        // tables are passed for girls only.
        const bool girl = pupil.gender == kGirl;
        const TableShape& shape =
            tableShape(lookupTable(eventOf(g.field), girl ? kGirl : kBoy, girl ? v.modifiedTables() : Setting()));
        return panelWords(shape.limits[0], shape.limits[1]);
    }
    return "";
}

}  // namespace

std::vector<GridColumn> gridColumns(const ClassFile& file) {
    const ClassColumns& cols = file.columns();
    std::vector<GridColumn> grid;
    GridColumn name;
    name.title = "Name", name.width = kNameWidth;
    // The first of these the file has becomes the fixed first column. With a last and a first name
    // but no full name, the last name goes here and the first name is added among the other
    // columns below.
    for (int field : {Name, LastName, FirstName})
        if (cols.at[field] >= 0 && name.field < 0)
            name.field = field, name.cell = static_cast<std::size_t>(cols.at[field]);
    // SIZE_MAX marks that no cell stands behind the column, and drawClassScreen looks for it to
    // write row numbers there.
    if (name.field < 0) name.title = "Row", name.kind = GridColumn::Cell, name.cell = SIZE_MAX;
    grid.push_back(name);
    for (const Known& k : kKnown) {
        GridColumn g;
        g.field = k.field, g.title = k.title, g.width = k.width;
        g.cell = cols.at[k.field] >= 0 ? static_cast<std::size_t>(cols.at[k.field]) : SIZE_MAX;
        if (cols.at[k.field] >= 0) grid.push_back(g);
    }
    for (int e = 0; e < kScoredEvents; ++e) grid.push_back({GridColumn::Points, 0, -1, e, kPointTitles[e], 3});
    grid.push_back({GridColumn::Total, 0, -1, 0, "Tot", 3});
    grid.push_back({GridColumn::Award, 0, -1, 0, "Awd", 3});
    for (std::size_t i = 0; i < cols.width; ++i) {
        // The kind must be tested too: the points, total and award columns carry cell 0 only as a
        // filler, and would otherwise hide the file's first column.
        const bool known = std::any_of(grid.begin(), grid.end(),
                                       [&](const GridColumn& g) { return g.kind == GridColumn::Cell && g.cell == i; });
        if (!known && cols.added[i] < 0)
            grid.push_back({GridColumn::Cell, i, -1, 0, printableText(file.header()[i]), kOtherWidth});
    }
    return grid;
}

std::string shownFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return printableText(slash == std::string::npos ? path : path.substr(slash + 1));
}

// A column scrolled out of view gives 1, the name column's place.
int screenColumnOf(const ClassView& v, int gridColumn) {
    for (const auto& [i, x] : placed(v))
        if (i == gridColumn) return x;
    return 1;
}

bool scoreFileRow(ClassView& v, int fileRow, ClassPupil& pupil, std::vector<ClassRefusal>& refusals) {
    return scoreClassCells(v.file.cells(fileRow), v.file.columns(), v.p.tables, v.modifiedTables(), pupil, refusals);
}

// Takes a row as the screen orders them, where scoreFileRow takes the file's own row number; the
// two must not be mixed.
bool scoreShownRow(ClassView& v, int shownRow, ClassPupil& pupil, std::vector<ClassRefusal>& refusals) {
    return scoreFileRow(v, v.fileRow(shownRow), pupil, refusals);
}

void scrollToCursor(ClassView& v) {
    const int rows = v.file.rows();
    // One row past the last is where a new pupil is typed in.
    v.row = std::clamp(v.row, 0, rows);
    v.column = std::clamp(v.column, 0, static_cast<int>(v.columns.size()) - 1);
    if (v.row < v.top) v.top = v.row;
    // Scrolls just far enough to make the row the last in view: with 20 grid rows, row 25 gives a
    // top of 6.
    if (v.row >= v.top + kGridRows) v.top = v.row - kGridRows + 1;
    if (v.column == 0) return;
    if (v.column < v.left) v.left = v.column;
    // Drops columns at the left until the cursor's is whole, or is itself the leftmost. With all
    // known columns in 80, a 10-wide column after the award would start at 82; dropping Sex, Age
    // and SitUp brings it to 66, ending at 75, with `left` at 4.
    for (;;) {
        const std::vector<std::pair<int, int>> at = placed(v);
        const auto& [last, x] = at.back();
        const bool whole = x + v.columns[static_cast<std::size_t>(last)].width - 1 <= kScreenColumns;
        if (v.column < last || (v.column == last && whole) || v.left >= v.column) return;
        ++v.left;
    }
}

void drawClassTitle(ClassView& v) {
    Console& c = v.p.console;
    const std::string title = " CLASS " + shownFileName(v.path) + (v.file.changed() ? " (changed)" : "");
    const std::string figures = figuresText(v) + " ";
    fill(c, kTitleRow, kHeading);
    put(c, kTitleRow, 1, title, kScreenColumns, kHeading);
    // Put over the title's right end, so a long file name gives way to the figures. A text of 31
    // characters starts at column 50.
    put(c, kTitleRow, kScreenColumns - static_cast<int>(figures.size()) + 1, figures, static_cast<int>(figures.size()),
        kHeading);
}

void drawClassScreen(ClassView& v) {
    Console& c = v.p.console;
    c.setCursorVisible(false);
    drawClassTitle(v);
    const std::vector<std::pair<int, int>> at = placed(v);
    fill(c, kHeaderRow, kHeading);
    for (const auto& [i, x] : at) {
        const GridColumn& g = v.columns[static_cast<std::size_t>(i)];
        put(c, kHeaderRow, x, g.title, g.width, kHeading);
    }
    for (int r = 0; r < kGridRows; ++r) {
        // drawRow blanks the line first, so a row number has to be put after it. The number is the
        // file row's, not the place on the screen.
        drawRow(v, kFirstGridRow + r, v.top + r, at);
        // Without a name column the first column numbers the rows.
        if (v.columns[0].cell == SIZE_MAX && v.top + r < v.file.rows())
            put(c, kFirstGridRow + r, 1, std::to_string(v.fileRow(v.top + r) + 1), kNameWidth,
                v.row == v.top + r && v.column == 0 ? kBar : kText);
    }
    ClassPupil pupil;
    std::vector<ClassRefusal> refusals;
    // The row past the last has no cells to read, so the test must come before the scoring; the
    // hint then works from an unfilled pupil.
    const bool scored = v.row < v.file.rows() && scoreShownRow(v, v.row, pupil, refusals);
    std::string hint = hintOf(v, pupil, refusals);
    if (v.row < v.file.rows()) {
        // A cell cut off or shown as read is given whole here.
        const GridColumn& g = v.columns[static_cast<std::size_t>(v.column)];
        const std::string text = shownValue(g, v.file.cells(v.fileRow(v.row)), pupil, scored);
        if (fitted(g, text, pupil, scored) != text) hint = text + "  " + hint;
    }
    fill(c, kHintRow, kHeading);
    put(c, kHintRow, 2, hint, kScreenColumns - 1, kHeading);
    fill(c, kMessageRow, kText);
    put(c, kMessageRow, 2, v.message, kScreenColumns - 1, kText);
    fill(c, kLegendRow, kHeading);
    put(c, kLegendRow, 1, "<Esc>=Menu <F3>=Save <F5>=Print <Ins> <Del> ^U ^R </>=Find <F6>=Sort <F7>=Next",
        kScreenColumns, kHeading);
}

// Needed whenever rows or results change, since countFigures only goes on from where it stopped.
void recountFigures(ClassView& v) { v.figures = ClassFigures{}; }

void countFigures(ClassView& v, int rows) {
    ClassFigures& f = v.figures;
    const int total = v.file.rows();
    // Goes on from the last call's place, in file order. For 2500 rows at 1000 a call, the third
    // call finishes. A blank row is counted as passed but not as a pupil.
    for (int n = 0; n < rows && f.counted < total; ++n, ++f.counted) {
        ClassPupil pupil;
        std::vector<ClassRefusal> refusals;
        if (!scoreFileRow(v, f.counted, pupil, refusals)) continue;
        ++f.pupils;
        // Scored means no refusal and no missing result; awards are counted apart from that.
        f.scored += !pupil.refused() && pupil.missing.empty();
        f.awards += pupil.award() == "YES";
    }
    f.done = f.counted >= total;
}
