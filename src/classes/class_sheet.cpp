// Filling the stored scoring sheet: its places are found in its own lines
// (the rules under the header's blanks, the cell walls of the pupil rows, the
// underscores of the counts), so that the sheet is the form as delivered.
#include "class_sheet.h"

#include <algorithm>

#include "cp437.h"

namespace {

constexpr char kRule = '\xc4';         // the single rule under a header blank
constexpr char kOuterWall = '\xba';    // the grid's double wall
constexpr char kInnerWall = '\xb3';    // between two cells
constexpr char kHeadingRule = '\xcc';  // begins the rule under the grid's heading
constexpr std::size_t kRowsPerSheet = 20;

// Where a blank of the form is: its line and its columns, from 0.
struct Blank {
    std::size_t line = 0, from = 0, width = 0;
};

// Only the first pupil line is measured for cells; fillRow uses the same columns on each pupil
// line, so the `line` of these blanks stays 0 and means nothing.
struct SheetLayout {
    Blank school, page, pages;
    std::size_t seasonLine = 0;
    std::vector<std::size_t> pupilLines;
    std::vector<Blank> cells;  // of the first pupil line, name to award
    Blank awarded, fewer;      // the two counts
};

[[noreturn]] void notTheForm() { throw Failure(ErrorCode::InputPastEnd, "the scoring sheet's text is not the form"); }

// Each unbroken run of `c` becomes one blank at line `index`: "__ _" searched for "_" gives from
// 0, width 2 and from 3, width 1.
std::vector<Blank> runsOf(const std::string& line, std::size_t index, char c) {
    std::vector<Blank> runs;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] != c) {
            ++i;
            continue;
        }
        std::size_t end = line.find_first_not_of(c, i);
        if (end == std::string::npos) end = line.size();
        runs.push_back({index, i, end - i});
        i = end;
    }
    return runs;
}

// One pass over the form finds the header, season, pupil lines and counts, then the first pupil
// line is cut into cells. Whatever is not found keeps its zero or empty start value, which the
// checks at the end turn into a Failure.
SheetLayout layoutOf(const std::vector<std::string>& form) {
    SheetLayout l;
    bool header = false, grid = false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const std::string& line = form[i];
        if (!header && i > 0) {
            std::vector<Blank> rules = runsOf(line, i - 1, kRule);
            // Three runs with nothing but spaces between them tell the header's rule from other
            // ruled lines; the first such line wins.
            if (rules.size() == 3 && line.find_first_not_of(std::string{' ', kRule}) == std::string::npos) {
                l.school = rules[0], l.page = rules[1], l.pages = rules[2];
                header = true;
            }
        }
        if (line.find("FALL") != std::string::npos && line.find("WINTER") != std::string::npos) l.seasonLine = i;
        // Lines that begin with the outer wall count as pupil rows only from here on, so one above
        // this rule is not taken for a pupil.
        if (line.starts_with(kHeadingRule)) grid = true;
        if (grid && line.starts_with(kOuterWall)) l.pupilLines.push_back(i);
        if (line.find("250") != std::string::npos) {
            std::vector<Blank> blanks = runsOf(line, i, '_');
            // A count line has exactly one run of underscores beside its "250"; "FEWER" on it
            // decides which of the two counts it is.
            if (blanks.size() == 1) (line.find("FEWER") != std::string::npos ? l.fewer : l.awarded) = blanks[0];
        }
    }
    if (!header || l.seasonLine == 0 || l.pupilLines.size() != kRowsPerSheet || !l.awarded.width || !l.fewer.width)
        notTheForm();
    const std::string& row = form[l.pupilLines[0]];
    // The wall that closes one cell opens the next. With walls at 0 and 21 the cell is from 1,
    // width 20; i becomes 20 and the loop's step puts it on 21 again.
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        if (row[i] == kOuterWall || row[i] == kInnerWall) {
            std::size_t end = row.find_first_of(std::string{kOuterWall, kInnerWall}, i + 1);
            if (end == std::string::npos) break;
            l.cells.push_back({0, i + 1, end - i - 1});
            i = end - 1;
        }
    // Name, age and gender, a result and its points for five events, total and award: 3 + 10 + 2.
    // fillRow indexes its texts by cell, so the two counts must agree.
    if (l.cells.size() != 15) notTheForm();
    return l;
}

// Writes `text` over the line from column `at`, the line padded as needed.
void put(std::string& line, std::size_t at, std::string_view text) {
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

std::string rightAligned(std::string text, std::size_t width) {
    // Cut first, since the sizes are unsigned and the subtraction below would wrap for a longer
    // text.
    if (text.size() > width) text.resize(width);
    return std::string(width - text.size(), ' ') + text;
}

std::string centred(std::string text, std::size_t width, char fill = ' ') {
    if (text.size() > width) text.resize(width);
    // An odd space goes to the right: "7" in width 4 gets one fill before it and two after.
    const std::size_t left = (width - text.size()) / 2;
    return std::string(left, fill) + text + std::string(width - text.size() - left, fill);
}

// A result in its cell: as the program writes it, without the inch mark
// where the cell is too narrow for it; a refused one as far as it is printable.
std::string resultText(const std::string& result) {
    std::string text = printableText(result);
    // 5'10" has five characters and becomes 5'10, while 5'9" fits in four and keeps its mark.
    if (text.size() > 4 && text.ends_with('"')) text.pop_back();
    return text;
}

std::string ageText(int age) {
    if (age == kCollegeAge) return "Col";
    if (age == kMeetAge) return "Mt";
    return age ? std::to_string(age) : "";
}

void fillRow(std::string& line, const std::vector<Blank>& cells, const SheetPupil& row) {
    const ClassPupil& p = row.pupil;
    // The order of these texts is the order of the form's cells from left to right. The space
    // before the name uses up one column of its cell.
    std::vector<std::string> texts = {" " + row.name, ageText(p.age),
                                      p.gender == kGirl  ? "G"
                                      : p.gender == kBoy ? "B"
                                                         : ""};
    for (std::size_t e = 0; e < kScoredEvents; ++e) {
        texts.push_back(resultText(p.results[e]));
        // Blank means no points were given; a score of 0 is still printed as 0.
        texts.push_back(p.points[e] ? std::to_string(*p.points[e]) : "");
    }
    texts.push_back(p.total ? std::to_string(*p.total) : "");
    const std::string award(p.award());  // the sheet leaves NO blank
    texts.push_back(award == "NO" ? "" : award);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t width = cells[c].width;
        std::string text = c == 0                  ? texts[c].substr(0, width)
                           : c + 1 == cells.size() ? centred(texts[c], width)
                                                   : rightAligned(texts[c], width);
        // Padded to the full width, the text replaces everything between the walls and never
        // touches them.
        text.resize(width, ' ');
        put(line, cells[c].from, text);
    }
}

// The season is bracketed in the characters on either side of its word, so " FALL " becomes
// "[FALL]" and the rest of the line does not move. A word at column 0 has no room for the bracket
// and is left unmarked.
void markSeason(std::string& line, Season season) {
    // Indexed by the value of Season, so the words must keep the order of the enum.
    static constexpr std::string_view kWords[] = {"", "FALL", "WINTER", "FINAL(Spring)"};
    if (season == Season::None) return;
    const std::string_view word = kWords[static_cast<int>(season)];
    const std::size_t at = line.find(word);
    if (at == std::string::npos || at == 0) return;
    line[at - 1] = '[';
    if (at + word.size() < line.size())
        line[at + word.size()] = ']';
    else
        line += ']';
}

}  // namespace

std::string printableText(std::string_view utf8, std::vector<int>* refused) {
    std::string out;
    int column = 1;
    for (std::size_t i = 0; i < utf8.size(); ++column) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the character; a stray continuation byte counts as a
        // character of its own, so the loop always moves on.
        const std::size_t length = lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        std::string byte;
        try {
            byte = cp437::fromUtf8(utf8.substr(i, length));
        } catch (const cp437::ConversionError&) {
        }
        // A failed conversion leaves `byte` empty, which gives 0 here and so falls under the
        // control codes replaced below.
        const auto b = byte.size() == 1 ? static_cast<unsigned char>(byte[0]) : 0;
        if (b < 0x20 || b == 0x7f) {
            byte = "?";
            if (refused) refused->push_back(column);
        }
        out += byte;
        i += length;
    }
    return out;
}

std::size_t classSheetCount(std::size_t pupils) {
    // Rounded up: 20 pupils take 39 / 20 = 1 sheet, 21 take 40 / 20 = 2, and none still take 1.
    return std::max<std::size_t>(1, (pupils + kRowsPerSheet - 1) / kRowsPerSheet);
}

std::vector<std::string> classSheet(const std::vector<std::string>& form, const SheetPupil* pupils, std::size_t rows,
                                    std::string_view school, Season season, std::size_t page, std::size_t pages) {
    const SheetLayout l = layoutOf(form);
    // Filled in a copy, so the form stays blank for the next sheet.
    std::vector<std::string> lines = form;
    put(lines[l.school.line], l.school.from, std::string(school.substr(0, l.school.width)));
    put(lines[l.page.line], l.page.from, centred(std::to_string(page), l.page.width));
    put(lines[l.pages.line], l.pages.from, centred(std::to_string(pages), l.pages.width));
    markSeason(lines[l.seasonLine], season);
    int awarded = 0, fewer = 0;
    for (std::size_t r = 0; r < kRowsPerSheet && r < rows; ++r) {
        fillRow(lines[l.pupilLines[r]], l.cells, pupils[r]);
        // A pupil without a total is in neither count, so the two may add up to less than the
        // rows.
        if (pupils[r].pupil.total) ++(earnsAward(*pupils[r].pupil.total) ? awarded : fewer);
    }
    // Filled out with underscores, so that the count still stands on its rule.
    put(lines[l.awarded.line], l.awarded.from, centred(std::to_string(awarded), l.awarded.width, '_'));
    put(lines[l.fewer.line], l.fewer.from, centred(std::to_string(fewer), l.fewer.width, '_'));
    return lines;
}

std::vector<std::vector<std::string>> classSheets(const std::vector<std::string>& form,
                                                  const std::vector<SheetPupil>& pupils, std::string_view school,
                                                  Season season) {
    const std::size_t count = classSheetCount(pupils.size());
    std::vector<std::vector<std::string>> sheets;
    for (std::size_t s = 0; s < count; ++s) {
        const std::size_t first = s * kRowsPerSheet;
        // 45 pupils give sheets of 20, 20 and 5; an empty class gives one sheet with no rows
        // filled.
        sheets.push_back(classSheet(form, pupils.data() + first, std::min(kRowsPerSheet, pupils.size() - first), school,
                                    season, s + 1, count));
    }
    return sheets;
}

void printClassSheets(PrinterChannel& out, const std::vector<std::vector<std::string>>& sheets,
                      const std::function<void()>& afterLine) {
    out.sendSetup();
    for (const std::vector<std::string>& sheet : sheets) {
        for (const std::string& line : sheet) {
            out.sendLine(line);
            // If this throws, the remaining lines and the form feed of the sheet are not sent.
            if (afterLine) afterLine();
        }
        out.formFeed();
    }
}
