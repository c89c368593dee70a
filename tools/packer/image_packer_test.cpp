// The image packer: the run-length rule of both streams, the source format
// and its faults, the round trip through the program's decoder, and the tool.
#include "image_packer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "ksmtools.h"

namespace {

using Bytes = std::vector<int>;

// The cast to uint8_t keeps bytes above 127 positive where char is signed: 0xC9 becomes 201, not
// -55, so it can be compared with the literals in the tests.
Bytes toBytes(const std::string& s) {
    Bytes out;
    for (char ch : s) out.push_back(static_cast<uint8_t>(ch));
    return out;
}

// The data of a stream, after its method and length, checked against them.
Bytes dataOf(const std::string& stream, int method) {
    // The stream must hold at least its three leading bytes: the method, then the length with its
    // low byte first. A length of 300 is stored as 44, 1, since 44 + 1 * 256 = 300.
    EXPECT_EQ(static_cast<uint8_t>(stream[0]), method);
    std::size_t length = static_cast<uint8_t>(stream[1]) | (static_cast<uint8_t>(stream[2]) << 8);
    // The length counts only what follows those three bytes. In an escaped-run stream that takes
    // in the escape word, so the data of an empty input is still two bytes long.
    EXPECT_EQ(length, stream.size() - 3);
    return toBytes(stream.substr(3));
}

std::string repeat(char ch, std::size_t n) { return std::string(n, ch); }

const char* const kSmallSource =
    "# a test image\n"
    "name: smallImage\n"
    "position: 2, 3\n"
    "size: 4 x 2\n"
    "colour Y = 14 on 4   # yellow on red\n"
    "colour b = 9 on 0\n"
    "characters:\n"
    "|╔══╗|\n"
    "|║ab║|\n"
    "colours:\n"
    "|YYbY|\n"
    "|YYYY|\n";

}  // namespace

TEST(ImagePacker, CharacterRunsOfFourOrMoreAreEscaped) {
    struct Case {
        const char* what;
        std::string input;
        Bytes data;  // after the escape word 0, 0
    };
    // A count is one byte, so 300 equal bytes become a run of 255 and a run of 45. Of 257 bytes,
    // two are left after the first run, too few for another, and they are written as they are.
    // Inputs with a zero byte are built with an explicit length, because a plain literal would end
    // at that byte.
    const Case cases[] = {
        {"three stay single", "aaab", {'a', 'a', 'a', 'b'}},
        {"four become a run", "aaaab", {0, 4, 'a', 'b'}},
        {"a zero byte is escaped", std::string("x\0y", 3), {'x', 0, 1, 0, 'y'}},
        {"three zero bytes are one run", std::string("\0\0\0", 3), {0, 3, 0}},
        {"300 split at 255", repeat('a', 300), {0, 255, 'a', 0, 45, 'a'}},
        {"a short tail after 255 stays single", repeat('a', 257), {0, 255, 'a', 'a', 'a'}},
        {"300 zero bytes", repeat('\0', 300), {0, 255, 0, 0, 45, 0}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        // The escape word opens the data in each case, even the empty one, so it is put in front
        // here and left out of the table.
        Bytes expected{0, 0};
        expected.insert(expected.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(dataOf(packEscapedRuns(c.input), 2), expected) << c.what;
    }
}

TEST(ImagePacker, AttributeRunsOfTwoOrMoreAreFlagged) {
    struct Case {
        const char* what;
        std::string input;
        Bytes data;
    };
    // The flag is added to the value: 0x4E is 78, so its run starts with 206. Attribute 0 needs no
    // escape here, as its run simply starts with 128. Of 256 equal bytes, one is left after the
    // run of 255 and is written without a flag.
    const Case cases[] = {
        {"singles stay single", "\x4E\x1F\x4E", {0x4E, 0x1F, 0x4E}},
        {"two become a run", "\x4E\x4E\x1F", {0x4E + 128, 2, 0x1F}},
        {"300 split at 255", repeat('\x4E', 300), {0x4E + 128, 255, 0x4E + 128, 45}},
        {"one after 255 stays single", repeat('\x07', 256), {7 + 128, 255, 7}},
        {"attribute 0", repeat('\0', 3), {128, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(dataOf(packAttributes(c.input), 1), c.data) << c.what;
}

TEST(ImagePacker, BlinkingAttributesArePackedAsEscapedRuns) {
    // Flagged runs would read 0x8E as a run flag, so the whole stream takes
    // the escaped-run method; the decoder gives every attribute back.
    std::string attributes = repeat('\x4E', 5) + "\x8E\x1F" + repeat('\x8E', 6) + std::string(1, '\0');
    std::string packed = packAttributes(attributes);
    // After the escape word 0, 0 come the run of five 0x4E, the single 0x8E and 0x1F, the run of
    // six 0x8E, and the last zero byte as a run of one. A lone 0x8E needs no escape, because only
    // the byte 0 has a special meaning in this method.
    EXPECT_EQ(dataOf(packed, 2), (Bytes{0, 0, 0, 5, 0x4E, 0x8E, 0x1F, 0, 6, 0x8E, 0, 1, 0}));
    // The image is one row of 14 cells, one for each attribute. The characters are all alike, so
    // only the attributes put the decoder to work.
    ImageSource image;
    image.width = static_cast<int>(attributes.size());
    image.height = 1;
    image.characters = repeat('x', attributes.size());
    image.attributes = attributes;
    DecodedImage d = decodePackedImage(packImage(image));
    ASSERT_EQ(d.cells.size(), attributes.size());
    for (std::size_t i = 0; i < attributes.size(); ++i) EXPECT_EQ(d.cells[i].attr, static_cast<uint8_t>(attributes[i]));
}

TEST(ImagePacker, RunsContinueAcrossRowEnds) {
    ImageSource image;
    image.row = 5;
    image.column = 7;
    image.width = 3;
    image.height = 2;
    // The rows are "abb" and "bbc". Packed row by row, each would hold two b's, below the four a
    // run needs, so the run 0, 4, 'b' appears only if the cells are packed as one sequence.
    image.characters = "abbbbc";  // the b run spans the row end
    image.attributes = "\x01\x01\x01\x02\x02\x02";
    std::string packed = packImage(image);
    // The header is five bytes: row, column, width, height and the palette flag.
    EXPECT_EQ(toBytes(packed.substr(0, 5)), (Bytes{5, 7, 3, 2, 0}));
    // The character stream is packed again on its own to learn its size, here 3 + 7 = 10 bytes,
    // which puts the attribute stream at offset 15. As dataOf compares the length with all that
    // remains, the attribute stream must also end the packed image.
    std::string characters = packEscapedRuns(image.characters);
    EXPECT_EQ(dataOf(characters, 2), (Bytes{0, 0, 'a', 0, 4, 'b', 'c'}));
    EXPECT_EQ(dataOf(packed.substr(5 + characters.size()), 1), (Bytes{129, 3, 130, 3}));
}

TEST(ImagePacker, ParsesASource) {
    ImageSource image = parseImageSource(kSmallSource, "small.txt");
    EXPECT_EQ(image.name, "smallImage");
    EXPECT_EQ(image.nameLine, 2);
    EXPECT_EQ(image.row, 2);
    EXPECT_EQ(image.column, 3);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    // Each box character takes three bytes in UTF-8 but one in code page 437, so the 4 x 2 grid
    // gives eight bytes.
    EXPECT_EQ(toBytes(image.characters), (Bytes{0xC9, 0xCD, 0xCD, 0xBB, 0xBA, 'a', 'b', 0xBA}));
    // An attribute is background * 16 + foreground: Y is 4 * 16 + 14 = 0x4E and b is 0 * 16 + 9 =
    // 0x09. The only b stands in the third cell.
    EXPECT_EQ(toBytes(image.attributes), (Bytes{0x4E, 0x4E, 0x09, 0x4E, 0x4E, 0x4E, 0x4E, 0x4E}));
    // One letter may colour the whole image.
    // A foreground of 16 to 31 blinks: the attribute's top bit.
    std::string blinking = kSmallSource;
    blinking.replace(blinking.find("9 on 0"), 6, "25 on 1");
    // 25 is colour 9 blinking, so the attribute is 128 + 1 * 16 + 9 = 153, or 0x99. Index 2 is the
    // cell lettered b.
    EXPECT_EQ(static_cast<uint8_t>(parseImageSource(blinking, "b.txt").attributes[2]), 0x99);
    std::string uniform = kSmallSource;
    // This cuts off the colour grid with its heading. The search cannot stop at a legend line,
    // because those have a space after "colour".
    uniform.resize(uniform.find("colours:"));
    uniform += "colours: b\n";
    EXPECT_EQ(parseImageSource(uniform, "u.txt").attributes, std::string(8, '\x09'));
}

TEST(ImagePacker, RoundTripsThroughTheDecoder) {
    // The fixed seed gives the same image in each run, so a failure can be repeated.
    std::mt19937 random(7);
    ImageSource image;
    image.width = 80;
    image.height = 25;
    // Long runs, short runs and zero bytes, in both streams.
    while (image.characters.size() < 2000) {
        auto value = static_cast<char>(random() % 4 == 0 ? 0 : 'A' + random() % 3);
        // The length is cut to the cells still free, so the image ends at exactly 80 * 25 = 2000.
        // About one run in eight may reach 400, enough to be split at 255; the others are 1 to 6
        // long, on both sides of the threshold of four.
        std::size_t n = std::min<std::size_t>(2000 - image.characters.size(), 1 + random() % (random() % 8 ? 6 : 400));
        image.characters.append(n, value);
        // The attributes stay below 128, so they are packed as flagged runs; blinking ones have a
        // test of their own above.
        image.attributes.append(n, static_cast<char>(random() % 2 ? 0x4E : random() % 128));
    }
    DecodedImage d = decodePackedImage(packImage(image));
    ASSERT_EQ(d.cells.size(), 2000u);
    for (std::size_t i = 0; i < 2000; ++i) {
        // A failed ASSERT ends the test at the first wrong cell, where EXPECT could report
        // thousands.
        ASSERT_EQ(d.cells[i].ch, static_cast<uint8_t>(image.characters[i])) << i;
        ASSERT_EQ(d.cells[i].attr, static_cast<uint8_t>(image.attributes[i])) << i;
    }
}

TEST(ImagePacker, TheProgramsSourcesRoundTrip) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KSM_SOURCE_DIR) + "/assets/images")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Each .txt file goes straight to the image parser, without the isPageSource check that
        // pack_images makes, so the folder is expected to hold image sources only.
        ImageSource image = parseImageSource(text.str(), entry.path().string());
        DecodedImage d = decodePackedImage(packImage(image));
        ASSERT_EQ(d.cells.size(), image.characters.size()) << entry.path();
        for (std::size_t i = 0; i < d.cells.size(); ++i) {
            ASSERT_EQ(d.cells[i].ch, static_cast<uint8_t>(image.characters[i])) << entry.path() << " " << i;
            ASSERT_EQ(d.cells[i].attr, static_cast<uint8_t>(image.attributes[i])) << entry.path() << " " << i;
        }
        ++seen;
    }
    // Without this count the test would pass on a folder with no sources in it.
    EXPECT_GT(seen, 0);
}

TEST(ImagePacker, AFaultySourceNamesItsFileAndLine) {
    struct Case {
        const char* what;
        std::string from, to;  // replace `from` in the small source by `to`
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"short row", "|║ab║|", "|║a║|", 9, "must be 4 wide, this is 3"},
        {"long row", "|╔══╗|", "|╔═══╗|", 8, "must be 4 wide, this is 5"},
        {"missing row", "|║ab║|\n", "", 9, "expected 2 character rows"},
        {"extra row", "|║ab║|\n", "|║ab║|\n|║ab║|\n", 10, "more rows than the height"},
        {"colour rows cut off", "|YYYY|\n", "", 11, "the file ends after 1 of 2 rows"},
        {"unknown colour letter", "|YYbY|", "|YYqY|", 11, "unknown colour letter 'q' in column 3"},
        {"character outside code page 437", "|║ab║|", "|║a€║|", 9, "not in code page 437 (column 3)"},
        {"name not an identifier", "name: smallImage", "name: 9small", 2, "not a C++ identifier"},
        {"foreground past blinking", "colour b = 9 on 0", "colour b = 32 on 0", 6, "0 to 31"},
        {"colour given twice", "colour b = 9 on 0", "colour Y = 9 on 0", 6, "given twice"},
        {"image off the screen", "position: 2, 3", "position: 2, 78", 4, "does not fit the screen"},
        {"bad size", "size: 4 x 2", "size: 4 by 2", 4, "WIDTH x HEIGHT"},
        {"unknown line", "# a test image", "title: Small", 1, "unknown line"},
        {"no name", "name: smallImage\n", "", 11, "no \"name:\" given"},
    };
    for (const Case& c : cases) {
        std::string text = kSmallSource;
        std::size_t at = text.find(c.from);
        // A case whose text is no longer in the small source stops here with its name, before
        // replace would throw on the position npos.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        try {
            parseImageSource(text, "assets/images/small.txt");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ImageSourceError& e) {
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            std::string prefix = "assets/images/small.txt:" + std::to_string(c.line) + ": ";
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file and line.
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

namespace {

// A temporary folder, removed with what it holds however the test ends.
struct ScratchFolder {
    std::filesystem::path path;
    // mkdtemp writes the unique name over the X's, so the template must be a writable array. If it
    // fails, the path stays empty, which the test checks before using it.
    ScratchFolder() {
        char name[] = "/tmp/ksm-pack-XXXXXX";
        if (::mkdtemp(name) != nullptr) path = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Runs `tool` with `args` and no shell between, its standard error into
// `errPath`; gives its exit status.
int runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& errPath) {
    // The pointers refer to the strings of `tool` and `args`, which outlive the call. The list
    // must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is emptied at each start, so it holds the messages of the latest run only.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number when it fails, and then there is no child to wait for.
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A tool ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The tool runs from a folder whose name has a space, beside a program named
// like the first word of that path, which a shell would run instead.
TEST(ImagePacker, TheToolWritesTheImagesOrFailsWithFileAndLine) {
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    // Split at its space, the tool's path would begin with the path of the decoy, "the" in the
    // scratch folder.
    const fs::path dir = scratch.path / "the tool";
    fs::create_directories(dir);
    const std::string tool = (dir / "pack_images").string();
    fs::copy_file(std::string(KSM_BINARY_DIR) + "/pack_images", tool);
    const fs::path decoy = scratch.path / "the";
    // If run, the decoy leaves a file beside itself, which the test looks for after the first run.
    std::ofstream(decoy) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/decoy ran\"\n";
    fs::permissions(decoy, fs::perms::owner_all);

    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the tool starts.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string out = (dir / "out.cpp").string(), header = (dir / "out.h").string();
    const std::string err = (dir / "err.txt").string();
    // The list is taken by value because the two output paths go in front of the sources, in the
    // order the tool expects.
    auto run = [&](std::vector<std::string> sources) {
        sources.insert(sources.begin(), {out, header});
        return runTool(tool, sources, err);
    };
    auto errors = [&] {
        std::ifstream in(err);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };

    std::string good = write("good.txt", kSmallSource);
    ASSERT_EQ(run({good}), 0) << errors();
    EXPECT_FALSE(fs::exists(scratch.path / "decoy ran"));
    std::ifstream generated(out);
    std::stringstream cpp;
    cpp << generated.rdbuf();
    // The include names images.h although this run writes its header to out.h: the generated line
    // does not follow the argument.
    EXPECT_NE(cpp.str().find("#include \"images.h\""), std::string::npos);
    EXPECT_NE(cpp.str().find("const PackedImage smallImage{"), std::string::npos);
    std::ifstream declared(header);
    std::stringstream h;
    h << declared.rdbuf();
    EXPECT_NE(h.str().find("extern const PackedImage smallImage;"), std::string::npos);

    std::string text = kSmallSource;
    text.replace(text.find("|YYbY|"), 6, "|YYZY|");
    std::string bad = write("bad.txt", text);
    EXPECT_NE(run({good, bad}), 0);
    // The whole error output is compared, so the tool must print this one line and nothing else,
    // with the path just as it was passed.
    EXPECT_EQ(errors(), bad + ":11: unknown colour letter 'Z' in column 3\n");

    // Both sources are valid alone. The clash appears only when the catalogue is built, and it is
    // reported at the name line of the later file.
    EXPECT_NE(run({good, write("again.txt", kSmallSource)}), 0);
    EXPECT_NE(errors().find("again.txt:2: the name smallImage is also used by"), std::string::npos) << errors();
}
