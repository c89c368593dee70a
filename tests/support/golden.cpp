// Golden screen files: read, compare, or write on request.
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "headless_console.h"

namespace {

// Turns a screen into text and checks it against a named file under tests/golden. Both overloads
// of matchesGolden only make the dump; matchesGoldenDump does the rest. It compares byte for byte,
// or, when KSM_UPDATE_GOLDEN is exactly "1", overwrites the file and reports success without
// comparing.
bool updating() {
    const char* update = std::getenv("KSM_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

::testing::AssertionResult matchesGoldenDump(const std::string& actual, const std::string& name) {
    const std::string path = std::string(KSM_SOURCE_DIR) + "/tests/golden/" + name;
    if (updating()) {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "written " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (KSM_UPDATE_GOLDEN=1 writes it); the screen is:\n"
               << actual;
    // The empty braces make the end-of-stream iterator, so the whole file is read with its line
    // ends and blanks kept.
    std::string expected{std::istreambuf_iterator<char>(in), {}};
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path << "; the screen is:\n" << actual;
}

}  // namespace

::testing::AssertionResult matchesGolden(const Console& console, const std::string& name) {
    return matchesGoldenDump(dumpScreen(console), name);
}

::testing::AssertionResult matchesGolden(const CellArray& cells, const std::string& name) {
    return matchesGoldenDump(dumpCells(cells), name);
}
