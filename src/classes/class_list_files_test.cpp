// Class lists as spreadsheets really save them (the files of
// tests/spreadsheet, written by LibreOffice Calc): each is scored as the
// same class typed in the template's form is, or what cannot be scored is
// said; never a total that is silently wrong.
#include <gtest/gtest.h>

#include <filesystem>

#include "class_list.h"
#include "class_results.h"
#include "lookup_cases.h"
#include "program_file_fixture.h"
#include "workbook_source.h"

namespace {

const std::string kHeader = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n";

std::string fixture(const std::string& name) {
    return readFile((std::filesystem::path(KSM_SOURCE_DIR) / "tests" / "spreadsheet" / name).string());
}

ClassList scored(const std::string& text, const ScoreTables& tables) {
    ClassList list;
    std::optional<CsvFault> fault = scoreClassList(text, tables, Setting(false), list);
    EXPECT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
    return list;
}

// The two pupils every fixture begins with, typed in the template's form.
const std::string kTypedPupils = "Amy Baker,Girl,10,30,36,\"4'8\"\"\",12,1:05\nBill Cole,Boy,12,40,15,5-10,8,0:58\n";

void expectSameScores(const ClassPupil& got, const ClassPupil& typed) {
    EXPECT_EQ(got.points, typed.points) << got.name;
    EXPECT_EQ(got.total, typed.total) << got.name;
    EXPECT_EQ(got.award(), typed.award()) << got.name;
    EXPECT_EQ(got.missing, typed.missing) << got.name;
}

struct ClassListFiles : ::testing::Test {
    std::unique_ptr<ScoreTables> tables = distinctTables();
    ClassList typed = scored(kHeader + kTypedPupils, *tables);
};

// The class that LibreOffice saved as .xlsx, .ods and tab-separated text
// scores as the CSV it was typed as: a title above the header, its times of
// day, an absence.
TEST_F(ClassListFiles, SpreadsheetFilesScoreAsTheirCsv) {
    const ClassList csv = scored(fixture("class_sheet.csv"), *tables);
    ASSERT_EQ(csv.pupils.size(), 5u);
    EXPECT_TRUE(csv.refusals.empty());
    EXPECT_EQ(csv.pupils[4].missing, "sit-ups");
    for (const char* name : {"class_sheet.xlsx", "class_sheet.ods"}) {
        SCOPED_TRACE(name);
        WorkbookSource source;
        std::string why;
        ASSERT_TRUE(
            source.open((std::filesystem::path(KSM_SOURCE_DIR) / "tests" / "spreadsheet" / name).string(), "", why))
            << why;
        std::string text;
        char piece[4096];
        while (const std::size_t n = source.read(piece, sizeof piece)) text.append(piece, n);
        const ClassList list = scored(text, *tables);
        ASSERT_EQ(list.pupils.size(), csv.pupils.size());
        for (std::size_t i = 0; i < csv.pupils.size(); ++i) expectSameScores(list.pupils[i], csv.pupils[i]);
    }
    const ClassList tabs = scored(fixture("class_sheet_tabs.txt"), *tables);
    ASSERT_EQ(tabs.pupils.size(), csv.pupils.size());
    for (std::size_t i = 0; i < csv.pupils.size(); ++i) expectSameScores(tabs.pupils[i], csv.pupils[i]);
}

TEST_F(ClassListFiles, CrAloneEndsALine) {
    const std::string text = fixture("class_cr_only.csv");
    ASSERT_EQ(text.find('\n'), std::string::npos);
    const ClassList list = scored(text, *tables);
    ASSERT_EQ(list.pupils.size(), 2u);
    EXPECT_TRUE(list.refusals.empty());
    for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    const std::string written = list.csv;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 3);
    EXPECT_EQ(written.find('\n'), std::string::npos);
}

TEST_F(ClassListFiles, ARowWiderThanItsHeaderIsRefusedAtItsFirstExtraCell) {
    // "1,05" typed for 1:05 made "1" the shuttle run and "5" a cell of its
    // own; the spreadsheet wrote every row as wide, the header too.
    const ClassList list = scored(fixture("class_wide_row.csv"), *tables);
    ASSERT_EQ(list.pupils.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    ASSERT_EQ(list.refusals.size(), 1u);
    EXPECT_EQ(list.refusals[0].line, 4);
    EXPECT_EQ(list.refusals[0].column, 37);
    EXPECT_EQ(list.refusals[0].message,
              "more cells than the header: a decimal comma? \"5\" has no column, and the row is not scored");
    EXPECT_EQ(list.pupils[2].award(), "?");
    EXPECT_EQ(list.pupils[2].results[4], "1");  // on the sheet as it was given
    const std::string written = list.csv;
    EXPECT_NE(written.find("\nAl Dunn,Boy,12,40,20,5-10,5,1,,,,,,,?,,5\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nAmy Baker,Girl,10,30,36,\"4'8\"\"\",12,01:05:00 AM,"), std::string::npos) << written;
}

TEST_F(ClassListFiles, TimesKeptAsNumbersAreReadAsTheTimeOrRefused) {
    const ClassList list = scored(fixture("class_times_as_numbers.csv"), *tables);
    ASSERT_EQ(list.pupils.size(), 4u);
    // The day fractions of 1:05 and 0:58 are those times.
    for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    EXPECT_EQ(list.pupils[0].results[4], "1:05");
    // 1.10, shortened to 1.1, is minutes.seconds more likely than seconds.
    ASSERT_EQ(list.refusals.size(), 1u);
    EXPECT_EQ(list.refusals[0].line, 4);
    EXPECT_EQ(list.refusals[0].message,
              "shuttle run \"1.1\" is refused: write 1:10 for minutes and seconds; limits: 0:44-2:00 Boy, "
              "0:50-2:00 Girl (accepted 0:44-2:59)");
    EXPECT_EQ(list.pupils[2].award(), "?");
    // Seconds with tenths stay seconds.
    const ClassList tenths = scored(kHeader + "Cy Egan,Girl,13,45,20,5-1,8,1:05.3\n", *tables);
    expectSameScores(list.pupils[3], tenths.pupils[0]);
}

TEST(ClassListTimes, TheRuleForNumbersWithAPoint) {
    const std::tuple<std::string, EntryRead, std::string> cases[] = {
        {"0.0451388888888889", EntryRead::Entry, "1:05"},         // 1:05 taken for 1 hour 5 minutes
        {"0,0451388888888889", EntryRead::Entry, "1:05"},         // with a decimal comma
        {"0.0402777777777778", EntryRead::Entry, "0:58"},         // 0:58
        {"0.000752314814814815", EntryRead::Entry, "1:05"},       // 0:01:05, a time of 65 seconds
        {"0.000758101851851852", EntryRead::Entry, "1:06"},       // 65.5 seconds, to the even second
        {"0.00138888888888889", EntryRead::Entry, "2:00"},        // 0:02:00, not 2 seconds
        {"0.0347222222222222", EntryRead::Entry, "0:50"},         // 0:50 taken for 50 minutes
        {"0.0755208333333333", EntryRead::MinutesWithPoint, ""},  // 1:48:45: no time, no hint
        {"1.10", EntryRead::MinutesWithPoint, "1:10"},
        {"1.1", EntryRead::MinutesWithPoint, "1:10"},
        {"1,05", EntryRead::MinutesWithPoint, "1:05"},
        {"0.59", EntryRead::MinutesWithPoint, "0:59"},
        {"1.055", EntryRead::MinutesWithPoint, "1:05.5"},
        {"1.75", EntryRead::MinutesWithPoint, ""},
        {"9.5", EntryRead::TooFast, ""},  // 9:50 is no time of the table, 9.5 seconds none of the 300 yards
        {"1.10s", EntryRead::TooFast, ""},
        {"10.5", EntryRead::TooFast, ""},
        {"65.3", EntryRead::Entry, "1:05"},
        {"65", EntryRead::Entry, "1:05"},
        {"1", EntryRead::MinutesWithPoint, "1:00"},  // minutes on the screen
        {"9", EntryRead::TooFast, ""},
        {"1 s", EntryRead::TooFast, ""},
        {"44", EntryRead::Entry, "0:44"},  // the table's fastest time
    };
    for (const auto& [text, read, entry] : cases) {
        std::string got;
        EXPECT_EQ(readEntry(ScoredEvent::ShuttleRun, text, got), read) << text;
        EXPECT_EQ(got, entry) << text;
    }
}

// A time of day is the time it is where that lies in the table, and the
// typed m:ss a spreadsheet took for h:mm otherwise; a time with tenths is
// tested whole and then rounded, so that near the minute it is not refused.
TEST(ClassListTimes, TimesOfDayAndTenthsNearTheMinute) {
    const std::pair<std::string, std::string> cases[] = {
        {"00:02:00", "2:00"},    {"00:01:05", "1:05"},    {"01:05:00", "1:05"},   {"00:50:00", "0:50"},
        {"01:05:00 AM", "1:05"}, {"12:59:00 AM", "0:59"}, {"0:00:59.50", "1:00"}, {"02:30:00", "2:30"},
        {"59.4", "0:59"},        {"59.5", "1:00"},        {"119.4", "1:59"},      {"0:59.5", "1:00"},
        {"1:59.4", "1:59"},      {"2:58.5", "2:58"},      {"178.6", "2:59"},
    };
    for (const auto& [text, entry] : cases) {
        std::string got;
        EXPECT_EQ(readEntry(ScoredEvent::ShuttleRun, text, got), EntryRead::Entry) << text;
        EXPECT_EQ(got, entry) << text;
    }
    const std::pair<std::string, EntryRead> refused[] = {
        {"2:59.5", EntryRead::OutOfRange},      {"179.5", EntryRead::OutOfRange},
        {"01:00:30", EntryRead::OutOfRange},    {"00:03:00", EntryRead::TooFast},  // 0:03 held as h:mm
        {"13:05:00 AM", EntryRead::NotAResult},
    };
    for (const auto& [text, read] : refused) {
        std::string got;
        EXPECT_EQ(readEntry(ScoredEvent::ShuttleRun, text, got), read) << text;
    }
    // The long jump is taken whole the same way.
    std::string got;
    EXPECT_EQ(readEntry(ScoredEvent::LongJump, "5'11.6", got), EntryRead::Entry);
    EXPECT_EQ(got, "6'0");
}

TEST_F(ClassListFiles, ATimeNearTheMinuteScoresAsTheWholeSecondAndTooFastIsSaid) {
    const ClassList list = scored(kHeader +
                                      "A,Boy,12,,,,,59.5\n"
                                      "B,Boy,12,,,,,1:00\n"
                                      "C,Boy,8,,,,,00:02:00\n"
                                      "D,Boy,8,,,,,2:00\n"
                                      "E,Boy,12,,,,,9.5 s\n",
                                  *tables);
    ASSERT_EQ(list.pupils.size(), 5u);
    EXPECT_EQ(list.pupils[0].points[4], list.pupils[1].points[4]);
    EXPECT_EQ(list.pupils[2].points[4], list.pupils[3].points[4]);
    EXPECT_EQ(list.pupils[2].results[4], "2:00");
    ASSERT_EQ(list.refusals.size(), 1u);
    EXPECT_EQ(list.refusals[0].message,
              "shuttle run \"9.5 s\" is refused: faster than the table's fastest time, 0:44, so no 300-yard shuttle "
              "run; limits: 0:44-2:00 Boy, 0:50-2:00 Girl (accepted 0:44-2:59)");
}

TEST_F(ClassListFiles, EventsAreFoundUnderTheNamesAndUnitsPeopleHeadThemWith) {
    for (const char* name : {"class_event_headers.csv", "class_event_headers_other.csv"}) {
        SCOPED_TRACE(name);
        const ClassList list = scored(fixture(name), *tables);
        EXPECT_EQ(list.noColumn, "");
        EXPECT_TRUE(list.refusals.empty());
        ASSERT_EQ(list.pupils.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    }
    const char* spellings[][5] = {
        {"Sit-ups (reps)", "Push ups", "Long Jump (ft-in)", "Chin-ups", "300 yd Shuttle Run"},
        {"situps", "PUSH_UPS", "Broad Jump", "Pull-ups [reps]", "Shuttle Run (m:ss)"},
        {"Curl-Ups", "Press-ups", "Standing Long Jump", "Pull Up", "300 Yard Shuttle Run"},
        {"Sit Ups reps", "Push-Ups count", "Long Jump ft-in", "Pull-ups", "Shuttle Run sec"},
        {"Sit-ups", "Push-Ups", "Standing Broad Jump (in)", "Chinup", "Shuttle (s)"},
    };
    for (const auto& headers : spellings) {
        std::string header = "Name,Gender,Age";
        for (const char* h : headers) header += ",\"" + std::string(h) + "\"";
        const ClassList list = scored(header + "\n" + kTypedPupils, *tables);
        EXPECT_EQ(list.noColumn, "") << header;
        ASSERT_EQ(list.pupils.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    }
}

// A unit in the header says what a bare number is: inches, seconds.
TEST_F(ClassListFiles, AUnitInTheHeaderSaysWhatABareNumberIs) {
    const ClassList list = scored(
        "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump (in),Pull-Ups,Shuttle Run (sec)\n"
        "Amy Baker,Girl,10,30,36,56,12,65\nBill Cole,Boy,12,40,15,5-10,8,58\nCy,Boy,12,,,70.4,,9.5\n",
        *tables);
    ASSERT_EQ(list.pupils.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    EXPECT_EQ(list.pupils[2].results[2], "5'10\"");
    ASSERT_EQ(list.refusals.size(), 1u);
    EXPECT_TRUE(list.refusals[0].message.starts_with("shuttle run \"9.5\" is refused: faster than"))
        << list.refusals[0].message;
}

TEST_F(ClassListFiles, AnEventWithoutAColumnIsSaidOnceWithTheHeadersNotUsed) {
    const ClassList list =
        scored("Name,Gender,Age,Sit-Ups,Push-Ups,Broad Jmp,Pull-Ups,Shuttle Rn,Notes,Total\n" + kTypedPupils, *tables);
    EXPECT_EQ(list.noColumn,
              "no column for long jump, shuttle run, left missing for every pupil; headers not used: \"Broad Jmp\", "
              "\"Shuttle Rn\", \"Notes\", \"Total\"");
    EXPECT_TRUE(list.refusals.empty());
    EXPECT_EQ(list.pupils[0].missing, "long jump, shuttle run");
    EXPECT_EQ(scored("Gender,Age,Sit-Ups\nGirl,10,20\n", *tables).noColumn,
              "no column for push-ups, long jump, pull-ups, shuttle run, left missing for every pupil; every header "
              "is in use");
}

TEST_F(ClassListFiles, AWindows1252ListIsReadAsItAndWrittenBackInItsOwnBytes) {
    const std::string text = fixture("class_windows_1252.csv");
    ASSERT_NE(text.find("Zo\xeb Bront\xeb"), std::string::npos);
    const ClassList list = scored(text, *tables);
    EXPECT_FALSE(list.utf8);
    ASSERT_EQ(list.pupils.size(), 2u);
    EXPECT_EQ(list.pupils[0].name, "Zo\xc3\xab Bront\xc3\xab");
    for (std::size_t i = 0; i < 2; ++i) expectSameScores(list.pupils[i], typed.pupils[i]);
    EXPECT_NE(list.csv.find("\nZo\xeb Bront\xeb,Girl,"), std::string::npos);
    // Its characters are a byte each where a refusal stands, and a long
    // jump typed with the code page's quotes is read.
    const ClassList marks = scored(kHeader +
                                       "O\x92Neil,Girl,10,999,36,5\x92"
                                       "10\x94,12,1:05\n",
                                   *tables);
    ASSERT_EQ(marks.refusals.size(), 1u);
    EXPECT_EQ(marks.refusals[0].column, 16);
    EXPECT_EQ(marks.pupils[0].name, "O\xe2\x80\x99Neil");
    EXPECT_EQ(marks.pupils[0].results[2], "5'10\"");
}

TEST_F(ClassListFiles, RefusalsSayWhatIsAcceptedAfterTheScreensHint) {
    const ClassList list = scored(kHeader +
                                      "A,Boy,12,1,0,10'0,37,3:00\n"
                                      "B,Boy,12,101,60,9'11,36,2:59\n",
                                  *tables);
    const std::string expected[] = {
        "sit-ups \"1\" is refused; limits: Boys=3-101, Girls=2-100 (accepted 2-101)",
        "push-ups \"0\" is refused; limits: 1-60 Reps (accepted 1-60)",
        "long jump \"10'0\" is refused; limits: 3'0\"-9'10\" (accepted 3'0\"-9'11\")",
        "pull-ups \"37\" is refused; limits: 1-36 Reps (accepted 1-36)",
        "shuttle run \"3:00\" is refused; limits: 0:44-2:00 Boy, 0:50-2:00 Girl (accepted 0:44-2:59)",
    };
    ASSERT_EQ(list.refusals.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(list.refusals[i].message, expected[i]);
    EXPECT_FALSE(list.pupils[1].refused());  // the ends of the accepted ranges
}

}  // namespace
