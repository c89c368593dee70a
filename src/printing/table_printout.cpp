// The point-table printouts: one framed page per table and gender, a row per
// published measurement and a column per age, laid out by print column. The
// table's shape and its published rows drive the one page routine; the long
// jump's two-part labels make its grid one column wider.
#include "table_printout.h"

#include <cstdio>

#include "lookup.h"
#include "measurement_label.h"
#include "published_rows.h"

namespace {

constexpr int kFrameColumn = 6;
constexpr int kInnerRule = 52;  // the age columns 5 to 17, four each

// Where each table's title starts, in TableId order.
std::string repeated(std::string_view glyph, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += glyph;
    return s;
}

// The "####" template: right-aligned in four places.
std::string numberField(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%4d", value);
    return text;
}

constexpr auto kRepsHeading = cp("║Reps│");
constexpr auto kFeetInchesHeading = cp("║Ft/In│");
constexpr auto kTimeHeading = cp("║Time│");

std::string_view leftHeading(Measure measure) {
    switch (measure) {
        case Measure::FeetInches:
            return kFeetInchesHeading;
        case Measure::MinutesSeconds:
            return kTimeHeading;
        case Measure::Count:
            break;
    }
    return kRepsHeading;
}

// The measurement as its row shows it: 7'10", 1:08 or four places of reps.
std::string rowLabel(const TableShape& shape, int measurement) {
    return shape.measure == Measure::Count ? numberField(measurement) : measurementLabel(shape, measurement);
}

// One cell with the frame characters around it: ages 5 to 17 bare, the
// college column between single bars, the meet column closing the frame.
std::string cellText(int age, int16_t points) {
    if (age == kCollegeAge) return cp("│").str() + numberField(points) + cp("│").str();
    if (age == kMeetAge) return numberField(points) + cp("║").str();
    return numberField(points);
}

// Rules across the grid: the left column (one wider for the long jump),
// the age columns, the college and meet columns.
std::string rule(std::string_view left, std::string_view line, std::string_view join, std::string_view right,
                 int labelWidth) {
    std::string lastColumns = repeated(line, 4) + std::string(join) + repeated(line, 4);
    return std::string(left) + repeated(line, labelWidth) + std::string(join) + repeated(line, kInnerRule) +
           std::string(join) + lastColumns + std::string(right);
}

void printPage(Program& p, PrinterChannel& out, const TableShape& shape, int gender) {
    const int wide = shape.measure == Measure::FeetInches ? 1 : 0;
    const int labelWidth = 4 + wide;

    printTableHeading(out);
    out.tabTo(kFrameColumn);
    out.sendLine(cp("╔").str() + repeated(cp("═"), 67 + wide) + cp("╗").str());
    out.tabTo(kFrameColumn);
    out.sendText(cp("║"));
    out.tabTo(shape.printTitleColumn);
    out.sendText(std::string(shape.printTitle) + genderLabel(gender));
    out.tabTo(74 + wide);
    out.sendLine(cp("║"));
    out.tabTo(kFrameColumn);
    out.sendLine(rule(cp("╟"), cp("─"), cp("┬"), cp("╢"), labelWidth));
    out.tabTo(kFrameColumn);
    out.sendText(cp("║"));
    out.tabTo(11 + wide);
    out.sendText(cp("│"));
    out.tabTo(39);
    out.sendText("AGE");
    out.tabTo(64 + wide);
    out.sendLine(cp("│ 18 │ 19 ║"));
    out.tabTo(kFrameColumn);
    std::string ages(leftHeading(shape.measure));
    for (int age = kFirstAge; age <= 16; ++age) ages += numberField(age);
    out.sendLine(ages + cp(" 17+│Coll│Meet║").str());
    out.tabTo(kFrameColumn);
    out.sendLine(rule(cp("╟"), cp("─"), cp("┼"), cp("╢"), labelWidth));

    for (int measurement : publishedRows(shape.table, gender)) {
        out.sendText(cp("     ║").str() + rowLabel(shape, measurement));
        out.tabTo(11 + wide);
        out.sendText(cp("│"));
        for (int age = kFirstAge; age <= kLastAge; ++age) {
            out.sendText(cellText(age, p.tables.cell(shape.table, gender, age, measurement)));
            if (cancelRequested(p)) cancelPrintRun(out);
        }
        out.sendLine("");
    }

    out.tabTo(kFrameColumn);
    out.sendLine(rule(cp("╚"), cp("═"), cp("╧"), cp("╝"), labelWidth));
    printScoringNote(out);
    out.formFeed();
}

}  // namespace

void printTableHeading(PrinterChannel& out) {
    out.sendLine("");
    out.tabTo(16);
    out.sendLine("BRANDELL ORVANE PROGRAM");
}

void printScoringNote(PrinterChannel& out) {
    out.sendLine("");
    out.tabTo(11);
    out.sendLine("ALL SCORES SHOULD BE COMPUTED TO THE NEXT LOWEST MEASUREMENT.");
    out.sendLine("");
    out.tabTo(37);
    out.sendLine("EXAMPLE");
    out.tabTo(12);
    out.sendLine("If scores are given in the table for 3 reps and 6 reps,");
    out.tabTo(12);
    out.sendLine("then the score for 5 reps would be the same as the score");
    out.tabTo(12);
    out.sendText("for 3 reps, not 6 reps even though its closest to 5 reps.");
}

void printPointTable(Program& p, PrinterChannel& out, TableId table) {
    const TableShape& shape = tableShape(table);
    printPage(p, out, shape, kGirl);
    if (shape.gendered) printPage(p, out, shape, kBoy);
}
