// The table editor: one cell at a time on the table-maintenance frame, for
// any of the seven tables as its TableShape describes it. Enter stores the
// typed points and walks on; the arrows and page keys move without storing;
// F3 saves every table at once; Esc goes back to the table menu.
#include <algorithm>
#include <string>

#include "images.h"
#include "ksmtbl.h"
#include "lookup.h"
#include "measurement_label.h"
#include "numbers.h"

namespace {

constexpr ExitKeys kExitKeys{Scan::Esc, Scan::PgUp, Scan::Up, Scan::Right, Scan::Down, Scan::PgDn, Scan::F3};
constexpr int kFrameRow = 5, kFrameColumn = 25;
constexpr Rect kTableFrame{kFrameRow, kFrameColumn, 21, 51};
constexpr int kLegendRow = 20, kLegendColumn = 37;
constexpr int kCellRow = 12, kAgeColumn = 36;
constexpr int kFieldRow = 14, kFieldColumn = 41, kFieldWidth = 3;
constexpr int kRepeatRow = 17, kRepeatColumn = 44;

struct Place {
    int age, measurement;
};

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The measurement as the editor prints it: as the printed pages write it but
// with a backquote for the feet, and blanks that wipe a longer previous one.
std::string measurementText(const TableShape& shape, int m) {
    std::string text = measurementLabel(shape, m);
    std::replace(text.begin(), text.end(), '\'', '`');
    return text + std::string(shape.measureBlanks, ' ');
}

// The next cell in walking order: through the age from first to last, then
// the next age, and after the meet column age 5 again.
Place nextCell(const TableShape& shape, Place at) {
    at.measurement += shape.step;
    if (shape.step > 0 ? at.measurement > shape.last : at.measurement < shape.last) {
        at.measurement = shape.first;
        at.age = at.age == kLastAge ? kFirstAge : at.age + 1;
    }
    return at;
}

// Where a key that ended the field leads; Up raises the measurement and
// Down lowers it, whatever the walking order.
Place movedBy(const TableShape& shape, Place at, int key) {
    switch (key) {
        case 0:
        case Scan::Right:
            return nextCell(shape, at);
        case Scan::Up:
            if (at.measurement != shape.upStop) ++at.measurement;
            break;
        case Scan::Down:
            if (at.measurement == shape.downStop) break;
            // Below its stop the shuttle run goes on down, and past 0:00 on
            // to the next age as Enter would.
            if (at.measurement == shape.low) return nextCell(shape, at);
            --at.measurement;
            break;
        case Scan::PgUp:
            at.age = std::min(at.age + 1, kLastAge);
            break;
        case Scan::PgDn:
            at.age = std::max(at.age - 1, kFirstAge);
            if (at.measurement - shape.pageDownDrop >= shape.low) at.measurement -= shape.pageDownDrop;
            break;
        default:  // F3: the same cell
            break;
    }
    return at;
}

// A cell's points as the field shows them: empty for 0.
std::string shownText(int16_t points) { return points == 0 ? "" : std::to_string(points); }

}  // namespace

void drawTableFrame(Program& p) {
    Toolkit& tk = p.tools;
    if (p.settings.glittering.on()) {
        const Rect& r = kTableFrameProtected;
        protectFromGlitter(tk, GlitterId::B, r.top, r.left, r.bottom, r.right);
    }
    drawPackedImage(tk, tableMaintenanceFrameImage, kFrameRow, kFrameColumn);
    printAt(tk, kLegendRow, kLegendColumn, "Table Menu");
}

void printAgeLabel(Toolkit& tk, int age) {
    std::string label = age == kCollegeAge ? "Coll" : age == kMeetAge ? "Meet" : padded(" " + std::to_string(age), 4);
    printAt(tk, kCellRow, kAgeColumn, label);
}

void editScoreTable(Program& p, TableId table, int gender) {
    const TableShape& shape = tableShape(table);
    Toolkit& tk = p.tools;
    const std::string genderText = genderLabel(shape.gendered ? gender : kGirl);
    Place at{kFirstAge, shape.first};
    std::string repeat;  // what the field held when the previous cell was left
    for (;;) {
        // The cells past the top of the walk (the shuttle run's 2:01 to
        // 2:59) are never shown.
        at.measurement = std::min(at.measurement, shape.upStop);
        printTableHeadings(tk, shape.editorTitle, shape.editorLabel, genderText);
        printAgeLabel(tk, at.age);
        printAt(tk, kCellRow, shape.measureColumn, measurementText(shape, at.measurement));

        int16_t& points = p.tables.cell(table, gender, at.age, at.measurement);
        if (repeat == "0") repeat.clear();
        const std::string shown = shownText(points);
        printAt(tk, kRepeatRow, kRepeatColumn, padded(repeat, 3));
        p.console.moveCursor(kFieldRow, kFieldColumn);
        // A click on a legend of the frame acts as its key, with the field's
        // text kept or stored as that key does.
        ClickTargets legends = clickableBox(tk, kTableFrame);
        FieldResult field = editField(tk, shown, kFieldWidth, FieldKind::Number, kExitKeys);
        legends.clear();

        std::string text = field.value;
        // Typing marks the tables changed even when nothing is stored.
        if (text != shown) p.tablesChanged = true;
        bool store = field.exitKey == 0;
        switch (field.exitKey) {
            case Scan::Esc:
                return;
            case Scan::Right:
                text = repeat;
                store = true;
                p.tablesChanged = true;
                break;
            case Scan::F3:
                saveScoreTables(p);
                p.tablesChanged = false;
                drawTableFrame(p);
                break;
            default:
                break;
        }
        if (readLeadingNumber(text) > kMostPoints) text = std::to_string(kMostPoints);
        if (store) points = static_cast<int16_t>(roundHalfEven(readLeadingNumber(text)));
        repeat = text;
        at = movedBy(shape, at, field.exitKey);
    }
}
