// The class list: the lookup's own cases scored as rows of a list, the ways
// people write genders, ages and results, missing and refused results with
// where they stand, what is not a class list, and the list written back.
#include "class_list.h"

#include <gtest/gtest.h>

#include <map>

#include "class_results.h"
#include "lookup_cases.h"
#include "measurement_label.h"
#include "table_cells.h"

namespace {

// The events stand here in the order of their `ScoredEvent` values, because the tests write result
// cells and read `points` by that number; moving a column would put results under the wrong event.
const char kHeader[] = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n";

// Scores a text that must be a class list. A fault fails the calling test, but the list is still
// returned, so callers assert the number of pupils before they index into it.
ClassList scored(const std::string& text, const ScoreTables& tables, int16_t modifiedTables = 0) {
    ClassList list;
    std::optional<CsvFault> fault = scoreClassList(text, tables, Setting::fromWord(modifiedTables), list);
    // The streamed text is evaluated only when the expectation fails, so `fault` is dereferenced
    // only when it holds a fault.
    EXPECT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
    return list;
}

// Each lookup case becomes a list of one pupil, and the points, total and label that come back are
// compared with the table cell the case names.
TEST(ClassList, EveryLookupCaseScoresAsOnTheScreen) {
    const auto tables = distinctTables();
    for (const LookupCase& c : lookupCases()) {
        SCOPED_TRACE(testing::Message() << "event " << static_cast<int>(c.event) << " gender " << c.gender << " text \""
                                        << c.text << "\" modified " << c.modifiedTables);
        // Only the case's own event gets a text and the other four cells stay blank, which is why
        // the total further down must equal this one event's points.
        std::vector<std::string> cells(kScoredEvents);
        cells[static_cast<std::size_t>(c.event)] = c.text;
        std::string row = "P," + std::string(c.gender == kGirl ? "Girl" : "Boy") + "," + std::to_string(c.age);
        // The quotes keep a comma inside a result, such as a decimal comma, from splitting the
        // cell in two.
        for (const std::string& cell : cells) row += ",\"" + cell + "\"";
        const ClassList list = scored(kHeader + row + "\n", *tables, c.modifiedTables);
        ASSERT_EQ(list.pupils.size(), 1u);
        const ClassPupil& p = list.pupils[0];
        const std::size_t e = static_cast<std::size_t>(c.event);
        ASSERT_EQ(p.refused(), c.table == Table::Refused);
        if (c.table == Table::Refused) {
            ASSERT_EQ(list.refusals.size(), 1u);
            EXPECT_EQ(list.refusals[0].line, 2);
            EXPECT_EQ(p.award(), "?");
            continue;
        }
        const int16_t expected = cellOf(*tables, c.table, c.gender, c.age, c.first, c.second);
        EXPECT_EQ(p.points[e], expected);
        EXPECT_EQ(p.total, expected);
        // The shape depends on the event, the gender and the modified tables' setting together.
        // The case's two parts are joined in the smaller unit before they are labelled: 5 feet 10
        // inches is 5 * 12 + 10 = 70.
        const TableShape& shape = tableShape(lookupTable(c.event, c.gender, Setting::fromWord(c.modifiedTables)));
        EXPECT_EQ(p.results[e], measurementLabel(shape, c.first * shape.unitsPerMajor() + c.second));
    }
}

// A result, gender or age seen before in the list reads as it did the first
// time, and as it does in a list of its own: every lookup case twice over,
// more different results than the list remembers at once, and genders and
// ages as people write them.
TEST(ClassList, AResultSeenBeforeScoresAsInAListOfItsOwn) {
    const auto tables = distinctTables();
    // Builds one pupil's row. The results must come in the header's event order, and `csvCell`
    // does the quoting, since a long jump may carry a quote mark of its own.
    auto row = [](int gender, int age, const std::vector<std::string>& results) {
        std::string text = "P," + std::string(gender == kGirl ? "Girl" : "Boy") + "," + std::to_string(age);
        for (const std::string& r : results) text += "," + csvCell(r);
        return text + "\n";
    };
    // Genders and ages as people write them, refused ones too.
    auto pupil = [](std::string_view gender, std::string_view age) {
        return "P," + csvCell(gender) + "," + csvCell(age) + ",20,10,4'2,3,1:05\n";
    };
    // The setting holds for a whole call of `scoreClassList`, so rows can share a list only when
    // they share the setting; each key becomes one long list.
    std::map<int16_t, std::vector<std::string>> rows;  // by the modified tables' setting
    for (const LookupCase& c : lookupCases()) {
        std::vector<std::string> results(kScoredEvents);
        results[static_cast<std::size_t>(c.event)] = c.text;
        rows[c.modifiedTables].push_back(row(c.gender, c.age, results));
    }
    // Two genders, 15 ages and 121 values of n give 3630 rows. For n = 70 the results are 70
    // sit-ups, 35 push-ups, 5'10, 17 pull-ups and 0:50. The seconds run from 40 to 59, so they
    // have two digits without padding.
    for (int gender : {kGirl, kBoy})
        for (int age = 5; age <= 19; ++age)
            for (int n = 0; n <= 120; ++n)
                rows[0].push_back(row(
                    gender, age,
                    {std::to_string(n), std::to_string(n / 2), std::to_string(n / 12) + "'" + std::to_string(n % 12),
                     std::to_string(n / 4), "0:" + std::to_string(40 + n % 20)}));
    // All 13 by 13 pairings, 169 rows, so a refused gender also meets good ages and a refused age
    // good genders. They go under the setting word -1, apart from the rows added under 0 above.
    for (std::string_view gender : {"Girl", "g", "F", "female", "1", "Boy", "B", "m", "MALE", "2", "x", "3", ""})
        for (std::string_view age : {"5", "05", "10.5", "11.5", "17", "18", "Coll", "meet", "19", "20", "4", "ab", ""})
            rows[-1].push_back(pupil(gender, age));
    for (const auto& [modified, texts] : rows) {
        std::string list = kHeader;
        // The whole set is written out and then repeated, not each row doubled in place, so a
        // row's second reading comes after all the others have been read.
        for (int twice = 0; twice < 2; ++twice)
            for (const std::string& text : texts) list += text;
        const ClassList whole = scored(list, *tables, modified);
        // Refused rows count as pupils too, so the number is exactly twice the texts. The index
        // arithmetic below relies on this.
        ASSERT_EQ(whole.pupils.size(), 2 * texts.size());
        for (std::size_t i = 0; i < whole.pupils.size(); ++i) {
            // The remainder leads a row of the second copy back to its text: with 169 texts, pupil
            // 200 comes from text 31.
            const std::string& text = texts[i % texts.size()];
            const ClassList alone = scored(kHeader + text, *tables, modified);
            ASSERT_EQ(alone.pupils.size(), 1u);
            const ClassPupil &a = alone.pupils[0], &p = whole.pupils[i];
            // Refusals are left out of the comparison because they carry the line they stand on,
            // which differs between the long list and the list of one.
            ASSERT_EQ(p.gender, a.gender) << text;
            ASSERT_EQ(p.age, a.age) << text;
            ASSERT_EQ(p.results, a.results) << text;
            ASSERT_EQ(p.points, a.points) << text;
            ASSERT_EQ(p.total, a.total) << text;
        }
    }
}

TEST(ClassList, GendersAndAgesAsPeopleWriteThem) {
    // `genderOf` lowers the case and then compares the whole word, so "GIRL" is known but "girls"
    // is not. What it does not know gives 0, which is neither gender.
    const std::pair<std::string, int> genders[] = {{"Girl", 1},   {"GIRL", 1}, {"g", 1},   {"F", 1}, {"1", 1},
                                                   {"Female", 1}, {"MALE", 2}, {"Boy", 2}, {"b", 2}, {"M", 2},
                                                   {"2", 2},      {"x", 0},    {"3", 0},   {"", 0},  {"girls", 0}};
    for (const auto& [text, gender] : genders) EXPECT_EQ(genderOf(text), gender) << text;
    // A half goes to the even year: 12.5 is 12 but 13.5 is 14. The limits hold for the age as
    // written, so 4.9 is refused although it would round to 5. "-5" fails earlier, because the
    // number reader takes no sign.
    const std::pair<std::string, std::optional<int>> ages[] = {
        {"5", 5},
        {"17", 17},
        {"Coll", 18},
        {"coll", 18},
        {"18", 18},
        {"Meet", 19},
        {"19", 19},
        {"12.5", 12},
        {"13.5", 14},
        {"4", std::nullopt},
        {"20", std::nullopt},
        {"", std::nullopt},
        {"4.9", std::nullopt},
        {"ten", std::nullopt},
        {"-5", std::nullopt},
    };
    for (const auto& [text, age] : ages) EXPECT_EQ(ageOf(text), age) << text;
}

TEST(ClassList, ResultsAsPeopleWriteThemReachTheFieldsText) {
    using E = ScoredEvent;
    // Event, text as typed, expected outcome and expected entry. 1:05.5 is 65.5 seconds, which
    // rounds to the even 66 and so gives 1:06, while 48.5 goes down to 0:48. "12:59:00 AM" is 59
    // minutes past midnight, too long for the table, so it is taken as a typed 0:59. "70" without
    // a unit is not a result, since only a lone digit counts as feet. The very long numbers check
    // that the range is tested before anything is converted to an integer.
    const std::tuple<E, std::string, EntryRead, std::string> cases[] = {
        {E::SitUps, "12", EntryRead::Entry, "12"},
        {E::SitUps, "12.5", EntryRead::Entry, "12.5"},
        {E::SitUps, "12,5", EntryRead::Entry, "12.5"},
        {E::SitUps, "12 reps", EntryRead::NotAResult, ""},
        {E::SitUps, "-3", EntryRead::NotAResult, ""},
        {E::LongJump, "5'10\"", EntryRead::Entry, "5'10"},
        {E::LongJump, "5'10", EntryRead::Entry, "5'10"},
        {E::LongJump, "5' 10\"", EntryRead::Entry, "5'10"},
        {E::LongJump, "5\u201910\u201d", EntryRead::Entry, "5'10"},  // as a spreadsheet's autocorrect leaves it
        {E::LongJump, "5-10", EntryRead::Entry, "5'10"},
        {E::LongJump, "5 10", EntryRead::Entry, "5'10"},
        {E::LongJump, "5ft 10in", EntryRead::Entry, "5'10"},
        {E::LongJump, "70in", EntryRead::Entry, "5'10"},
        {E::LongJump, "70 IN", EntryRead::Entry, "5'10"},
        {E::LongJump, "70\"", EntryRead::Entry, "5'10"},
        {E::LongJump, "5'", EntryRead::Entry, "5'0"},
        {E::LongJump, "5", EntryRead::Entry, "5'0"},  // a lone digit is feet, as on the screen
        {E::LongJump, "70", EntryRead::NotAResult, ""},
        {E::LongJump, "10'2", EntryRead::OutOfRange, ""},
        {E::LongJump, "130in", EntryRead::OutOfRange, ""},
        {E::LongJump, "4294967301'5", EntryRead::OutOfRange, ""},  // more digits than an int holds
        {E::LongJump, "99999999999999in", EntryRead::OutOfRange, ""},
        {E::LongJump, "5.5'2", EntryRead::NotAResult, ""},
        {E::LongJump, "5'10 cm", EntryRead::NotAResult, ""},
        {E::ShuttleRun, "1:05", EntryRead::Entry, "1:05"},
        {E::ShuttleRun, "1:05.5", EntryRead::Entry, "1:06"},
        {E::ShuttleRun, "65", EntryRead::Entry, "1:05"},
        {E::ShuttleRun, "65s", EntryRead::Entry, "1:05"},
        {E::ShuttleRun, "48.5 sec", EntryRead::Entry, "0:48"},
        {E::ShuttleRun, "01:05:00 AM", EntryRead::Entry, "1:05"},
        {E::ShuttleRun, "12:59:00 AM", EntryRead::Entry, "0:59"},
        {E::ShuttleRun, "1:", EntryRead::Entry, "1:00"},
        {E::ShuttleRun, "12:00", EntryRead::OutOfRange, ""},
        {E::ShuttleRun, "99999999999999s", EntryRead::OutOfRange, ""},
        {E::ShuttleRun, "4294967297:05", EntryRead::OutOfRange, ""},
        {E::ShuttleRun, "1.5:00", EntryRead::NotAResult, ""},
        {E::ShuttleRun, "fast", EntryRead::NotAResult, ""},
    };
    for (const auto& [event, text, read, entry] : cases) {
        std::string got;
        EXPECT_EQ(readEntry(event, text, got), read) << text;
        // The entry has a meaning to check only when the text was read as one; the empty strings
        // in the other cases are placeholders.
        if (read == EntryRead::Entry) {
            EXPECT_EQ(got, entry) << text;
        }
    }
}

// On the delivered telling rows: a boy of 12 with 40 push-ups scores 100
// (from 40 on) and 1:00 in the shuttle run 100.
TEST(ClassList, MissingResultsScoreNothingAndTheAwardNeedsAllFive) {
    ScoreTables tables;
    // These loops fill every accepted count with one score, so the sum does not hang on a
    // boundary: 100 for sit-ups, 100 for push-ups and 60 for pull-ups make 260.
    for (int m = 2; m <= 101; ++m) sitUpsCell(tables, kBoy, 12, m) = 100;
    for (int m = 1; m <= 60; ++m) pushUpsCell(tables, kBoy, 12, m) = 100;
    for (int m = 1; m <= 36; ++m) pullUpsCell(tables, kBoy, 12, m) = 60;
    // The header is turned into a `std::string` first, because two character arrays cannot be
    // joined with +.
    const ClassList list = scored(std::string(kHeader) +
                                      "Four,Boy,12,50,40,,1,\n"
                                      "Five,Boy,12,50,40,5'0,1,1:00\n"
                                      "None,Boy,12,,,,,\n",
                                  tables);
    ASSERT_EQ(list.pupils.size(), 3u);
    EXPECT_EQ(list.pupils[0].total, 260);
    EXPECT_EQ(list.pupils[0].missing, "long jump, shuttle run");
    // Four and Five both total 260, so the award differs only because Four lacks two events.
    // Five's long jump and shuttle run add nothing here, as their cells are not filled, but they
    // count as present.
    EXPECT_EQ(list.pupils[0].award(), "NO");
    EXPECT_FALSE(list.pupils[0].points[2]);
    EXPECT_EQ(list.pupils[1].total, 260);
    EXPECT_EQ(list.pupils[1].award(), "YES");
    EXPECT_EQ(list.pupils[2].total, 0);
    EXPECT_EQ(list.pupils[2].award(), "NO");
    // A blank result is missing, not refused, even in a row with no results at all.
    EXPECT_TRUE(list.refusals.empty());
}

TEST(ClassList, ARefusedRowIsToldWhereItStandsAndTheOthersAreScored) {
    ScoreTables tables;
    sitUpsCell(tables, kGirl, 10, 20) = 30;
    // This list also differs from the usual one in its byte order mark, semicolons, CRLF line ends
    // and Age before Gender. Some rows are shorter than the header, and D is the one pupil with
    // nothing to refuse.
    const ClassList list = scored(
        "\xef\xbb\xbf"
        "Name;Age;Gender;Sit-Ups;Push-Ups\r\n"
        "A; 10 ;Girl; 150 ;\r\n"
        "B;10;Girl;20;abc\r\n"
        "C;4;x;20\r\n"
        "D;10;Girl;20\r\n"
        ";;;;\r\n"
        "E;10\r\n",
        tables);
    // Line, column and message. The column is that of the text itself, past any blanks: in "A; 10
    // ;Girl; 150 ;" the 1 of 150 is character 14. Within a row the gender is told before the age,
    // whatever the column order. A cell the row does not reach is placed just after its end, so
    // "E;10" gives column 5.
    const std::tuple<int, int, std::string> expected[] = {
        {2, 14, "sit-ups \"150\" is refused; limits: Boys=3-101, Girls=2-100 (accepted 2-101)"},
        {3, 14, "push-ups \"abc\" is not a result; limits: 1-60 Reps (accepted 1-60)"},
        {4, 5, "gender \"x\" is refused; limits: <1>=GIRL, <2>=BOY (or Girl or Boy, G or B, F or M, Female or Male)"},
        {4, 3, "age \"4\" is refused; limits: 5-17, 18=College, 19=Meet (or Coll, Meet)"},
        {7, 5, "the gender is missing; limits: <1>=GIRL, <2>=BOY (or Girl or Boy, G or B, F or M, Female or Male)"},
    };
    // Asserted rather than expected, since the loop below indexes `expected` by the refusals found
    // and would run past its end if there were more.
    ASSERT_EQ(list.refusals.size(), std::size(expected));
    for (std::size_t i = 0; i < list.refusals.size(); ++i) {
        const auto& [line, column, message] = expected[i];
        EXPECT_EQ(list.refusals[i].line, line);
        EXPECT_EQ(list.refusals[i].column, column);
        EXPECT_EQ(list.refusals[i].message, message);
    }
    ASSERT_EQ(list.pupils.size(), 5u);  // the empty row is no pupil
    EXPECT_EQ(list.pupils[3].total, 30);
    // These are A, B, C and E; D, at index 3, is the only pupil here without a refusal.
    for (int refused : {0, 1, 2, 4}) EXPECT_EQ(list.pupils[static_cast<std::size_t>(refused)].award(), "?");
    EXPECT_EQ(list.pupils[1].points[0], 30);  // the other results of a refused row are still looked up
}

TEST(ClassList, TitleRowsAboveTheHeaderAreKeptAndTheHeaderRowIsSaid) {
    ScoreTables tables;
    sitUpsCell(tables, kBoy, 11, 30) = 40;
    // The header is on the third row, below a title and a row of empty cells. Neither may become a
    // pupil or a refusal, so A is the only pupil.
    const std::string text = "Period 3 Fitness Test - Fall 2026,,\n,,\nName,Gender,Age,Sit-Ups\nA,Male,11,30\n";
    const ClassList list = scored(text, tables);
    ASSERT_EQ(list.pupils.size(), 1u);
    EXPECT_EQ(list.pupils[0].total, 40);
    ASSERT_EQ(list.notices.size(), 1u);
    EXPECT_EQ(list.notices[0].line, 3);
    EXPECT_EQ(list.notices[0].message,
              "the header row is row 3; the rows above it are written back as they are, unscored");
    // The rows above the header get no added cells; the points columns begin on the header row
    // itself.
    EXPECT_TRUE(list.csv.starts_with("Period 3 Fitness Test - Fall 2026,,\n,,\nName,Gender,Age,Sit-Ups,Sit-Ups Points"))
        << list.csv;
    // Rows without a header below them are no class list.
    ClassList none;
    const std::optional<CsvFault> fault = scoreClassList("Period 3\n\nName,Score\n", tables, Setting(false), none);
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->message.starts_with("this is not a class list: no column is headed gender")) << fault->message;
}

// A refusal names the cell as the spreadsheet does, with its column's
// header; the spreadsheet's row counts rows, not the lines a quoted line end
// makes. An absence is a missing result, and a gender code is said.
TEST(ClassList, RefusalsNameTheCellAndAbsencesAreMissing) {
    std::string header = "Gender,Age,Notes";
    // Gender, Age and Notes are columns A to C and these 23 fill D to Z, so Sit-Ups is the 27th
    // column, AA. That tests column names of two letters.
    for (int i = 0; i < 23; ++i) header += ",x" + std::to_string(i);
    header += ",Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n";
    const std::string pad(23, ',');
    const ClassList list =
        scored(header + "Boy,11,\"two\nlines\"" + pad + ",999,ABS,Absent,exempt,-\n" + "3,11,\"\"" + pad + ",20,,,,\n",
               ScoreTables{});
    ASSERT_EQ(list.refusals.size(), 2u);
    EXPECT_EQ(list.refusals[0].line, 3);
    EXPECT_EQ(list.refusals[0].cell, "AA2 (Sit-Ups)");
    EXPECT_EQ(list.refusals[1].cell, "A3 (Gender)");
    EXPECT_TRUE(list.refusals[1].message.starts_with("gender \"3\" is refused: as a number, 1 is a girl and 2 a boy;"))
        << list.refusals[1].message;
    // Sit-Ups is not in this list, since 999 was given and refused; the words for an absence and
    // the dash count as missing.
    EXPECT_EQ(list.pupils[0].missing, "push-ups, long jump, pull-ups, shuttle run");
}

TEST(ClassList, WhatIsNotAClassListIsRefusedWhole) {
    // The column is where the trouble starts: "Sex" is read as a second gender column and begins
    // at character 12, and an unclosed quote is reported where it opens. The \x7f is a literal of
    // its own because the E after it is a hex digit and would be read into the escape.
    const std::tuple<std::string, int, int, std::string> cases[] = {
        {"Name,Age\nA,10\n", 1, 1, "this is not a class list: no column is headed gender"},
        {"Name,Gender\nA,G\n", 1, 1, "this is not a class list: no column is headed age"},
        {"Gender,Age,Sex\n", 1, 12, "a second column for gender; the first is column 1"},
        {"Gender,Age\n\"G,10\n", 2, 1, "a quoted field is not closed"},
        {"", 1, 1, "the file is empty"},
        {"\x7f"
         "ELF\x02\x01",
         1, 1, "this is not a class list"},
    };
    for (const auto& [text, line, column, message] : cases) {
        ClassList list;
        std::optional<CsvFault> fault = scoreClassList(text, ScoreTables{}, Setting(false), list);
        ASSERT_TRUE(fault) << text;
        EXPECT_EQ(fault->line, line) << text;
        EXPECT_EQ(fault->column, column) << text;
        // Only the start is compared, so a message may go on with further detail.
        EXPECT_TRUE(fault->message.starts_with(message)) << fault->message;
        EXPECT_TRUE(list.pupils.empty());
    }
}

// The school's own Total and Award (a class's earlier results, a district's
// level) pass through; the scoring's columns have names of their own.
TEST(ClassList, WrittenBackInItsOwnSeparatorLineEndsAndMark) {
    ScoreTables tables;
    sitUpsCell(tables, kBoy, 11, 30) = 40;
    // The mark is a separate literal because the C of "Class" is a hex digit. The two columns
    // without a heading at the end are there to be dropped, and the last row is shorter than the
    // header.
    const std::string text =
        "\xef\xbb\xbf"
        "Class;Name;Gender;Age;Sit-Ups;Total;Award;;\r\n"
        "4a;\"Lee; Sam\";B;11;30;999;Gold;;\r\n"
        ";;;;;\r\n";
    // Seven columns are kept and eight added, so each row has 15 cells; the empty row is filled
    // out to that width but not scored. "Lee; Sam" keeps its quotes because it holds the
    // separator, while the commas in the missing events need none here.
    const std::string expected =
        "\xef\xbb\xbf"
        "Class;Name;Gender;Age;Sit-Ups;Total;Award;Sit-Ups Points;Push-Ups Points;Long-Jump Points;Pull-Ups Points;"
        "Shuttle-Run Points;Points Total;Award Earned;Events Missing\r\n"
        "4a;\"Lee; Sam\";B;11;30;999;Gold;40;;;;;40;NO;push-ups, long jump, pull-ups, shuttle run\r\n"
        ";;;;;;;;;;;;;;\r\n";
    EXPECT_EQ(scored(text, tables).csv, expected);
    // Scored again, the list is the same: the added columns are filled in place.
    EXPECT_EQ(scored(expected, tables).csv, expected);
}

TEST(ClassList, TheTemplateIsAClassListThatScores) {
    // The tables are not filled, so this checks that the template's rows are read and complete,
    // not what they score: two pupils, nothing refused and all five results present.
    const ClassList list = scored(classTemplate(), ScoreTables{});
    EXPECT_EQ(list.pupils.size(), 2u);
    EXPECT_TRUE(list.refusals.empty());
    for (const ClassPupil& p : list.pupils) EXPECT_EQ(p.missing, "");
}

}  // namespace
