// The class screen's list: written back with every untouched cell as its
// bytes came whatever the file's dialect, scored as the class command scores
// it, typed cells, added and removed rows with undo and redo, and the files
// it refuses as the command refuses them.
#include "class_file.h"

#include <gtest/gtest.h>

#include "lookup_cases.h"

namespace {

const char kHeader[] = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run";

struct ClassFileTest : testing::Test {
    std::unique_ptr<const ScoreTables> tables = distinctTables();
    ClassFile file;

    void open(const std::string& text) {
        const std::optional<CsvFault> fault = file.open(classFileBytes(text));
        ASSERT_FALSE(fault) << fault->line << ":" << fault->column << ": " << fault->message;
    }
    std::string written() {
        std::string out;
        file.write(*tables, Setting(), [&](std::string_view piece) { out += piece; });
        return out;
    }
    std::string commandWrites(const std::string& text) {
        ClassList list;
        EXPECT_FALSE(scoreClassList(text, *tables, Setting(), list));
        return list.csv;
    }
};

// Lists as spreadsheets and people write them; each, once scored, is the
// class command's own output, which the class screen must then write back
// exactly as it stands.
TEST_F(ClassFileTest, AScoredListComesBackByteForByte) {
    const std::string lists[] = {
        std::string(kHeader) + "\nAnn,Girl,10,30,20,\"5'10\"\"\",5,1:05\nBob,Boy,12,40,,6-0,10,0:48\n",
        std::string(kHeader) + "\r\nAnn,G,10,30,20,5-10,5,1:05\r\n",
        "\xef\xbb\xbfName;Gender;Age;Sit-Ups;Push-Ups;Long Jump;Pull-Ups;Shuttle Run\rAnn;1;10;30;20;5-10;5;65\r",
        std::string(kHeader) + "\nJos\xe9,Boy,12,40,30,6-0,10,0:48\n",  // Windows-1252
        std::string(kHeader) + "\nAnn,Girl,10,30,20,5-10,5,1:05\n\n\n",
        "Name\tGender\tAge\tSit-Ups\tPush-Ups\tLong Jump\tPull-Ups\tShuttle "
        "Run\nAnn\tGirl\t10\t30\t20\t5-10\t5\t1:05\n",
    };
    for (const std::string& text : lists) {
        SCOPED_TRACE(text);
        const std::string scored = commandWrites(text);
        open(scored);
        EXPECT_EQ(written(), scored);
    }
}

TEST_F(ClassFileTest, UntouchedCellsKeepTheirOwnBytes) {
    // Quoted without need, blanks around values, a quote inside a plain
    // cell, no line end at the end, a cell past the header's last name.
    const std::string text = std::string(kHeader) +
                             ",Note\n  \"Ann\" ,Girl, 10,30,20,5'10\",5,1:05,\"a, b\"\n"
                             "Bob,Boy,12,40,30,6-0,10,0:48,,,";
    open(text);
    const std::string out = written();
    EXPECT_NE(out.find("\n  \"Ann\" ,Girl, 10,30,20,5'10\",5,1:05,\"a, b\","), std::string::npos) << out;
    // No line end was there; the empty cells past the header go, as the command drops them.
    EXPECT_TRUE(out.ends_with(",0:48,,10159,10250,10317,10374,10449,51549,YES,")) << out;
    EXPECT_EQ(file.rows(), 2);
    EXPECT_EQ(file.cell(0, 0), "Ann");
    EXPECT_EQ(file.cell(0, 5), "5'10\"");
    // A tab separates, and is no blank before a quoted cell.
    open("Name\tGender\tAge\tSit-Ups\n\"Ann\"\t\t\"10\"\t30\n");
    EXPECT_NE(written().find("\n\"Ann\"\t\t\"10\"\t30\t"), std::string::npos) << written();
    EXPECT_EQ(file.cell(0, 2), "10");
    // A title row above the header stays as it came.
    open("\"Class 4B\" ,,\n" + text);
    EXPECT_TRUE(written().starts_with("\"Class 4B\" ,,\n" + std::string(kHeader) + ",Note,")) << written();
    EXPECT_EQ(file.cell(0, 0), "Ann");
}

TEST_F(ClassFileTest, TheScoresAreTheCommandsForAFreshList) {
    const std::string text = std::string(kHeader) +
                             "\nAnn,Girl,10,30,20,5-10,5,1:05\nBob,Boy,12,40,30,6-0,10,0:48\n"
                             "Cy,Boy,12,,30,6-0,10,0:48\nDee,x,10,30,20,5-10,5,1:05\n";
    open(text);
    EXPECT_EQ(written(), commandWrites(text));
}

TEST_F(ClassFileTest, ATypedCellIsWrittenInTheFilesQuotingAndRescored) {
    open("Name;Gender;Age;Sit-Ups;Push-Ups;Long Jump;Pull-Ups;Shuttle Run\n\"Ann\";Girl;10;30;20;5-10;5;1:05\n");
    const std::string before = written();
    file.setCell(0, 3, "31");
    EXPECT_TRUE(file.changed());
    EXPECT_TRUE(file.typedInto(0, 3));
    EXPECT_FALSE(file.typedInto(0, 4));
    file.setCell(0, 0, "Ann; Lee");
    const std::string after = written();
    ClassList expected;
    ASSERT_FALSE(
        scoreClassList("Name;Gender;Age;Sit-Ups;Push-Ups;Long Jump;Pull-Ups;Shuttle Run\n"
                       "\"Ann; Lee\";Girl;10;31;20;5-10;5;1:05\n",
                       *tables, Setting(), expected));
    EXPECT_EQ(after, expected.csv);
    EXPECT_NE(after, before);
    file.undo();
    file.undo();
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(file.changed());
}

TEST_F(ClassFileTest, ANameTypedIntoAWindows1252ListIsWrittenInItsCodePage) {
    open(std::string(kHeader) + "\nJos\xe9,Boy,12,40,30,6-0,10,0:48\n");
    EXPECT_FALSE(file.utf8());
    EXPECT_EQ(file.cell(0, 0), "Jos\xc3\xa9");
    file.setCell(0, 0, "Zo\xc3\xab");
    EXPECT_EQ(written(), commandWrites(std::string(kHeader) + "\nZo\xeb,Boy,12,40,30,6-0,10,0:48\n"));
}

TEST_F(ClassFileTest, RowsAddedAndRemovedUndoAndRedo) {
    open(std::string(kHeader) + "\nAnn,Girl,10,30,20,5-10,5,1:05\nBob,Boy,12,40,30,6-0,10,0:48");
    const std::string before = written();
    file.insertRow(2);
    file.setCell(2, 0, "Cy");
    file.setCell(2, 1, "Boy");
    file.deleteRow(0);
    ASSERT_EQ(file.rows(), 2);
    EXPECT_EQ(file.cell(0, 0), "Bob");
    EXPECT_EQ(file.cell(1, 0), "Cy");
    // The old last row had no line end; it is no longer last, and gets one.
    EXPECT_EQ(written(), commandWrites(std::string(kHeader) + "\nBob,Boy,12,40,30,6-0,10,0:48\nCy,Boy\n"));
    file.markSaved();
    while (file.undo()) {
    }
    EXPECT_TRUE(file.changed());
    EXPECT_FALSE(file.reordered());
    EXPECT_EQ(written(), before);
    while (file.redo()) {
    }
    EXPECT_FALSE(file.changed());
    EXPECT_EQ(file.cell(1, 0), "Cy");
    // A new change after an undo drops what could have been redone.
    file.undo();
    file.setCell(0, 0, "Bo");
    EXPECT_FALSE(file.redo());
}

TEST_F(ClassFileTest, WhatTheCommandRefusesDoesNotOpen) {
    const std::pair<std::string, std::string> refused[] = {
        {"", "the file is empty"},
        {"Name,Age\nAnn,10\n", "no column is headed gender"},
        {std::string(kHeader) + "\nAnn,\"Girl\n", "not closed"},
        {"\xff\xfeN\0a", "UTF-16"},
    };
    for (const auto& [text, says] : refused) {
        const std::optional<CsvFault> fault = file.open(classFileBytes(text));
        ASSERT_TRUE(fault) << text;
        ClassList list;
        const std::optional<CsvFault> command = scoreClassList(text, *tables, Setting(), list);
        ASSERT_TRUE(command);
        EXPECT_EQ(fault->message, command->message);
        EXPECT_NE(fault->message.find(says), std::string::npos) << fault->message;
    }
}

}  // namespace
