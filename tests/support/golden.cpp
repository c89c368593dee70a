// Golden screen files: read, compare, or write on request; menu texts in
// them by name (golden_texts.h).
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "golden_texts.h"
#include "headless_console.h"

namespace {

// Only the exact value "1" asks for writing; unset, empty or any other value leaves the tests
// comparing.
bool updating() {
    const char* update = std::getenv("KSM_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The number of the first line where the two dumps differ.
int firstDifference(const std::string& expected, const std::string& actual) {
    // Counts the newlines in the common prefix, so "ab\ncd" against "ab\nce" gives 2. When one
    // dump is the start of the other, the loop ends with the shorter and the line reached there is
    // the answer.
    int line = 1;
    for (std::size_t i = 0; i < expected.size() && i < actual.size() && expected[i] == actual[i]; ++i)
        line += expected[i] == '\n';
    return line;
}

// A file that can't be opened gives nullopt, kept apart from an empty file, which gives an empty
// string.
std::optional<std::string> readGolden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

::testing::AssertionResult matchesGoldenDump(const std::string& actual, const std::string& name) {
    const std::string path = std::string(KSM_SOURCE_DIR) + "/tests/golden/" + name;
    // Read before the update branch: opening the file for writing empties it, and withMenuNames
    // takes the old contents too, or "" for a new file.
    const std::optional<std::string> golden = readGolden(path);
    if (updating()) {
        std::ofstream(path, std::ios::binary) << withMenuNames(actual, golden.value_or(""));
        return ::testing::AssertionSuccess() << "written " << path;
    }
    // Comes after the update branch, so that an update can create a file that doesn't exist yet.
    if (!golden)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (KSM_UPDATE_GOLDEN=1 writes it); the screen is:\n"
               << actual;
    // The comparison, and so the reported line, is on the golden text after withMenuTexts, not on
    // the file's raw bytes.
    const std::string expected = withMenuTexts(*golden);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path << " at line "
                                         << firstDifference(expected, actual)
                                         << " (after a deliberate change, KSM_UPDATE_GOLDEN=1 rewrites it; check the "
                                            "rewritten file by eye); the screen is:\n"
                                         << actual;
}

}  // namespace

::testing::AssertionResult matchesGolden(const Console& console, const std::string& name) {
    return matchesGoldenDump(dumpScreen(console), name);
}

::testing::AssertionResult matchesGolden(const CellArray& cells, const std::string& name) {
    return matchesGoldenDump(dumpCells(cells), name);
}
