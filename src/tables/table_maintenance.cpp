// Table maintenance: the table menu and, for the tables with a gender, the
// gender menu, then the editor on the table-maintenance frame. The menus
// first stand where the main menu stands; once an editor has been shown they
// stand inside its frame, and Esc in them goes back to the editor just left.
#include <string>
#include <vector>

#include "ksmtbl.h"

namespace {

constexpr int kMenuRow = 7, kMenuColumn = 10;            // where the main menu stands
constexpr int kFrameMenuRow = 9, kFrameMenuColumn = 32;  // inside the editor's frame
constexpr int kLeaveTable = kTableCount + 1;             // "Main Menu"
constexpr int kLeaveGender = 3;                          // "Main Menu  "

constexpr Rect kWholeScreen{1, 1, kScreenRows, kScreenColumns};
constexpr int kGlitterBackground = 0, kGlitterStep = 111, kGlitterTicks = 3;

std::vector<std::string> tableItems() {
    std::vector<std::string> items;
    for (const TableShape& shape : kTableShapes) items.emplace_back(shape.menuText);
    items.emplace_back("Main Menu");
    return items;
}

const std::vector<std::string> kGenderItems = {"Girls", "Boys", "Main Menu  "};

struct Visit {
    Program& program;
    int row = kMenuRow, column = kMenuColumn;
    int table = kLeaveTable, gender = kLeaveGender;
    bool editorShown = false;  // the editor's frame is on the screen
};

// Inside the editor's frame its protection of field B already covers the
// menus.
MenuStyle menuStyle(const Visit& v, std::string_view title) {
    return {.title = title, .row = v.row, .column = v.column, .protectFromFieldA = !v.editorShown};
}

// The table and gender of the next editor, or false to leave.
bool chooseEditor(Visit& v) {
    Toolkit& tk = v.program.tools;
    const int previousTable = v.table;
    MenuResult chosen = runMenu(tk, menuStyle(v, "TABLE MENU"), tableItems(), v.table);
    if (chosen.exitKey == Scan::Esc) return v.editorShown;  // back into the editor just left
    v.table = chosen.selection;
    if (v.table == kLeaveTable) return false;
    if (!tableShape(static_cast<TableId>(v.table - 1)).gendered) return true;

    const int previousGender = v.gender;
    chosen = runMenu(tk, menuStyle(v, "GENDER MENU"), kGenderItems, v.gender);
    if (chosen.exitKey == Scan::Esc) {
        v.table = previousTable, v.gender = previousGender;
        return v.editorShown;
    }
    v.gender = chosen.selection;
    return v.gender != kLeaveGender;
}

void openEditor(Visit& v) {
    Program& p = v.program;
    Toolkit& tk = p.tools;
    stopAllEffects(tk);
    blankScreen(tk);
    if (p.settings.glittering.on()) {
        const Rect& f = kTableFrameProtected;
        const Rect& s = kWholeScreen;
        protectFromGlitter(tk, GlitterId::B, f.top, f.left, f.bottom, f.right);
        startGlitter(tk, GlitterId::B, s.top, s.left, s.bottom, s.right, kGlitterBackground, kGlitterStep,
                     kGlitterTicks);
    }
    drawTableFrame(p);
    v.row = kFrameMenuRow, v.column = kFrameMenuColumn;
    v.editorShown = true;
    editScoreTable(p, static_cast<TableId>(v.table - 1), v.gender);
}

}  // namespace

void runTableMaintenance(Program& p) {
    Toolkit& tk = p.tools;
    Visit v{p};
    while (chooseEditor(v)) openEditor(v);

    blankScreen(tk);
    if (p.tablesChanged) {
        saveScoreTables(p);
        p.tablesChanged = false;
    }
    if (p.settings.glittering.on()) stopGlitter(tk, GlitterId::B);
    blankScreen(tk);
}
