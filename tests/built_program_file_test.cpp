// The program file the build delivers: the linked program followed by the
// tail built from the sources, found where the header says and read back
// whole by the program's own loader. The sources' own tests check what the
// tables and documents hold.
#include <gtest/gtest.h>

#include "data_tail.h"
#include "delivered_tail.h"
#include "document_sources.h"
#include "failure_code.h"
#include "image_end.h"
#include "program_file.h"
#include "program_file_fixture.h"
#include "table_sources.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(KSM_SOURCE_DIR) / "assets";

struct BuiltProgramFile : ::testing::Test {
    Records program;
    std::string bytes;
    void SetUp() override {
        program.programPath = std::string(KSM_PROGRAM_FILE);
        bytes = readFile(program.programPath);
        loadDataTail(program);
    }
};

}  // namespace

TEST_F(BuiltProgramFile, EndsWithTheTailBuiltFromTheSources) {
    ASSERT_EQ(program.tailOffset, loadImageEnd(bytes));
    EXPECT_TRUE(bytes.substr(program.tailOffset) == deliveredTail(kAssets)) << "the tail differs from the sources";
    EXPECT_EQ(bytes.substr(program.tailOffset, 8), std::string("\xFF\xFF\xFF\xFF\x03\x59\xFF\xFF", 8));
}

TEST_F(BuiltProgramFile, LoadsTheRecordsOfTheSources) {
    EXPECT_EQ(settingsBytes(program.settings), settingsBytes(kDeliveredSettings));
    EXPECT_TRUE(tableBlock(program.tables) == tableBlock(loadTableSources(kAssets / "tables")));
    EXPECT_TRUE(documentLines(program.texts) == loadDocumentSources(kAssets / "documents"));
}

TEST_F(BuiltProgramFile, AHeaderWhoseSectionTableIsAFewBytesOffIsDamaged) {
    // Read where the linker wrote it, the table's offset is the 8 bytes at 40.
    uint64_t sections = 0;
    for (int i = 7; i >= 0; --i) sections = (sections << 8) | static_cast<unsigned char>(bytes[40 + i]);
    for (int shift : {1, 2, 64, -2}) {
        SCOPED_TRACE(shift);
        std::string shifted = bytes;
        const uint64_t at = sections + static_cast<uint64_t>(shift);
        for (int i = 0; i < 8; ++i) shifted[40 + i] = static_cast<char>((at >> (8 * i)) & 0xFF);
        Records other;
        EXPECT_EQ(failureCode([&] { readDataTail(other, shifted); }), ErrorCode::InputPastEnd);
    }
}
