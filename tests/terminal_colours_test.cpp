// The colours a terminal can show, asked of it: xterm says TERM=xterm, whose
// description has 8 colours, and tells its palette's colour 255 when asked,
// so the program draws in 256 colours there, the bright walls as blanks on
// their colour; a terminal that tells nothing keeps the 8, its bright walls
// the full-block glyph.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "program_pty.h"

namespace {

constexpr int kYellowIn256 = 227, kRedIn8 = 1;

struct TerminalColours : ::testing::Test {
    std::filesystem::path dir;
    std::string program;
    void SetUp() override {
        // A copy: the settings written at the end must not touch the build's file.
        dir = std::filesystem::temp_directory_path() / ("ksm-colours-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        program = (dir / "ksm").string();
        std::filesystem::copy_file(std::string(KSM_PROGRAM_FILE), program,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(TerminalColours, XtermTellingItsPaletteGetsTheWallsInItsColoursAndOneTellingNothingKeepsEight) {
    struct Case {
        const char* what;
        ProgramPty::Answers answers;
        TerminalCell wall;  // the title's left wall on row 10
    };
    const Case cases[] = {
        {"the palette told", ProgramPty::Answers::Palette, {U' ', TerminalCell::kDefault, kYellowIn256}},
        {"nothing told", ProgramPty::Answers::DeviceAttributes, {U'█', 3, kRedIn8, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramPty pty(program, c.answers, 25, 80, {}, {"TERM=xterm"});
        // Shown after the title's half-second hold, during which the answer
        // is read.
        pty.waitForText("PLEASE PRESS ANY KEY TO BEGIN PROGRAM");
        const TerminalCell wall = pty.screen().at(9, 5);
        EXPECT_EQ(wall.glyph, c.wall.glyph);
        EXPECT_EQ(wall.background, c.wall.background);
        if (c.wall.glyph != U' ') {
            EXPECT_EQ(wall.foreground, c.wall.foreground);
            EXPECT_EQ(wall.bold, c.wall.bold);
        }
    }
}
