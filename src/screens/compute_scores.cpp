// The Compute Scores screen: the seven entries of a pupil, their points and
// running total, the award verdict with its tune, then the next pupil.
#include "compute_scores.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "images.h"
#include "lookup.h"
#include "numbers.h"

namespace {

constexpr std::string_view kAwardTune = "MBT180O2C8E8MNG4G4G4G4G4.>C8MN<G4";

constexpr int kFrameRow = 4, kFrameColumn = 20;
constexpr int kPanelRow = 7, kPanelColumn = 22;
constexpr int kValuesRow = 8, kGirlColumn = 40, kBoyColumn = 41, kAgeColumn = 54;
constexpr int kPointsColumn = 54, kTotalRow = 22, kTotalColumn = 58, kAwardColumn = 41;
constexpr std::string_view kPrompt = "PRESS ANY KEY FOR NEXT SCORE";
constexpr int kPromptRow = 5, kPromptColumn = 28, kTitleColumn = 35;

constexpr int kRefusalHertz1 = 500, kRefusalHertz2 = 400, kRefusalTicks = 5;

// Glitter field A around the frame.
constexpr Rect kGlitterRegion{1, 1, kScreenRows, kScreenColumns};
constexpr Rect kGlitterProtected{2, 19, 25, 65};
constexpr int kGlitterBackground = 0, kGlitterStep = 111, kGlitterTicks = 3;

struct StepField {
    int row, column, width;
    FieldKind kind;
};

constexpr StepField kFields[] = {
    {8, 42, 1, FieldKind::Number},           // gender
    {8, 55, 2, FieldKind::Number},           // age
    {12, 40, 3, FieldKind::Number},          // sit-ups
    {14, 40, 3, FieldKind::Number},          // push-ups
    {16, 40, 4, FieldKind::FeetInches},      // long jump
    {18, 40, 3, FieldKind::Number},          // pull-ups
    {20, 40, 4, FieldKind::MinutesSeconds},  // shuttle run
};

struct Visit {
    Program& program;
    Toolkit& tk;
    Console& con;
    int gender = 0, age = 0;
    int total = 0;
};

int stepNumber(ComputeEvent step) { return static_cast<int>(step); }

ScoredEvent scoredEvent(ComputeEvent step) {
    return static_cast<ScoredEvent>(stepNumber(step) - stepNumber(ComputeEvent::SitUps));
}

bool modifiedOn(const Visit& v) { return v.program.settings.modifiedTables.on(); }

bool glitteringOn(const Visit& v) { return v.program.settings.glittering.on(); }

// The two hint lines beside the frame for a step. Push-ups and pull-ups
// show the modified tables' limits for a girl whenever the setting is on.
void showLimitsPanel(Visit& v, ComputeEvent step) {
    std::string_view first = kNoLimit, second = kNoLimit;
    if (step == ComputeEvent::Gender) {
        first = kGenderLimits[0], second = kGenderLimits[1];
    } else if (step == ComputeEvent::Age) {
        first = kAgeLimits[0], second = kAgeLimits[1];
    } else if (step != ComputeEvent::Finished) {
        const TableShape& shape = tableShape(tableForEvent(scoredEvent(step), v.gender == kGirl && modifiedOn(v)));
        first = shape.limits[0], second = shape.limits[1];
    }
    v.con.moveCursor(kPanelRow, kPanelColumn);
    v.con.printLine(first);
    v.con.moveCursor(kPanelRow + 1, kPanelColumn);
    v.con.printLine(second);
}

// A number as it is printed: a blank or a minus, the digits, a blank.
std::string printedNumber(int n) { return (n < 0 ? "-" : " ") + std::to_string(std::abs(n)) + " "; }

void drawFrame(Visit& v) { drawPackedImage(v.tk, computeScoresFrameImage, kFrameRow, kFrameColumn); }

void leaveScreen(Visit& v) {
    if (glitteringOn(v)) stopGlitter(v.tk, GlitterId::A);
}

bool acceptGender(Visit& v, const std::string& entry) {
    double value = readLeadingNumber(entry);
    if (value == kGirl) {
        printAt(v.tk, kValuesRow, kGirlColumn, "GIRL");
    } else if (value == kBoy) {
        printAt(v.tk, kValuesRow, kBoyColumn, "BOY ");
    } else {
        return false;
    }
    v.gender = static_cast<int>(value);
    return true;
}

bool acceptAge(Visit& v, const std::string& entry) {
    std::optional<int> age = pupilAge(readLeadingNumber(entry));
    if (!age) return false;
    v.age = *age;
    if (v.age == kCollegeAge) {
        printAt(v.tk, kValuesRow, kAgeColumn, "Coll");
    } else if (v.age == kMeetAge) {
        printAt(v.tk, kValuesRow, kAgeColumn, "Meet");
    } else {
        printAt(v.tk, kValuesRow, kAgeColumn, "   ");
        printAt(v.tk, kValuesRow, kAgeColumn + 1, " " + std::to_string(v.age));
    }
    return true;
}

bool acceptEvent(Visit& v, ComputeEvent step, const std::string& entry) {
    auto found =
        lookupPoints(v.program.tables, scoredEvent(step), v.gender, v.age, entry, v.program.settings.modifiedTables);
    if (!found) return false;
    v.total += found->points;
    v.con.moveCursor(kFields[stepNumber(step) - 1].row, kPointsColumn);
    v.con.printLine(printedNumber(found->points));
    v.con.moveCursor(kTotalRow, kTotalColumn);
    v.con.printLine(printedNumber(v.total));
    return true;
}

// Steps 1 to 7 of one pupil; false when Esc left the screen.
bool enterPupil(Visit& v) {
    auto step = ComputeEvent::Gender;
    while (step != ComputeEvent::Finished) {
        showLimitsPanel(v, step);
        const StepField& field = kFields[stepNumber(step) - 1];
        v.con.moveCursor(field.row, field.column);
        // A click on a legend ("<ESC> When Done", "<1>=GIRL") is its key;
        // on the other fields, nothing.
        ClickTargets legends;
        addLegendTargets(v.tk, kWholeScreen, legends);
        FieldResult result = editField(v.tk, "", field.width, field.kind, kEscOnly);
        legends.clear();
        if (result.exitKey == Scan::Esc) {
            leaveScreen(v);
            return false;
        }
        const std::string& entry = result.value;
        bool skipped = entry.empty() && step >= ComputeEvent::SitUps;
        bool accepted = skipped || (step == ComputeEvent::Gender ? acceptGender(v, entry)
                                    : step == ComputeEvent::Age  ? acceptAge(v, entry)
                                                                 : acceptEvent(v, step, entry));
        if (accepted) {
            step = static_cast<ComputeEvent>(stepNumber(step) + 1);
        } else {
            v.con.playTone(kRefusalHertz1, kRefusalTicks);
            v.con.playTone(kRefusalHertz2, kRefusalTicks);
        }
    }
    return true;
}

// The verdict, the key, and the frame redrawn empty; false when the key was Esc.
bool finishPupil(Visit& v) {
    showLimitsPanel(v, ComputeEvent::Finished);
    v.con.setColour(Colour::Yellow + Colour::Blinking, v.con.background());
    v.con.moveCursor(kPromptRow, kPromptColumn);
    v.con.printLine(kPrompt);
    if (earnsAward(v.total)) {
        printAt(v.tk, kTotalRow, kAwardColumn, "YES");
        // Plays on while the screen waits; a later tune replaces it.
        if (v.program.settings.awardMusic.on()) v.con.playMusic(kAwardTune);
    } else {
        v.con.setColour(Colour::Yellow, v.con.background());
        printAt(v.tk, kTotalRow, kAwardColumn, "NO ");
    }

    // Keys typed ahead count; a click on the prompt is a key too.
    ClickTargets legends;
    addLegendTargets(v.tk, kWholeScreen, legends);
    const Rect prompt{kPromptRow, kPromptColumn, kPromptRow, kPromptColumn + static_cast<int>(kPrompt.size()) - 1};
    legends.push_back(v.con.addClickTarget(prompt, Key{KeyChar::Enter, Scan::Enter}));
    v.con.waitForKey();
    std::string key = v.con.pollKey();
    legends.clear();

    v.con.setColour(Colour::Yellow, Colour::Red);
    v.con.moveCursor(kPromptRow, kPromptColumn);
    v.con.printLine(std::string(kPrompt.size(), ' '));
    printAt(v.tk, kPromptRow, kTitleColumn, "COMPUTE SCORES");
    v.total = 0;
    drawFrame(v);
    if (isEscKey(key)) {
        leaveScreen(v);
        return false;
    }
    return true;
}

}  // namespace

void runComputeScores(Program& program) {
    Visit v{program, program.tools, program.console};
    stopAllEffects(v.tk);
    blankScreen(v.tk);
    if (glitteringOn(v)) {
        const Rect& p = kGlitterProtected;
        const Rect& r = kGlitterRegion;
        protectFromGlitter(v.tk, GlitterId::A, p.top, p.left, p.bottom, p.right);
        startGlitter(v.tk, GlitterId::A, r.top, r.left, r.bottom, r.right, kGlitterBackground, kGlitterStep,
                     kGlitterTicks);
    }
    v.con.setColour(Colour::Yellow, Colour::Red);
    if (modifiedOn(v))
        printAt(v.tk, 2, 31, " USING MODIFIED TABLES ");
    else
        printAt(v.tk, 2, 29, " NOT USING MODIFIED TABLES ");
    printAt(v.tk, 25, 34, " <ESC> When Done ");
    v.con.setColour(Colour::Yellow, Colour::Red);
    drawFrame(v);
    v.total = 0;
    while (enterPupil(v) && finishPupil(v)) {
    }
}
