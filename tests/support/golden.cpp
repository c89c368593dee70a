// Golden screen files: read, compare, or write on request.
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "headless_console.h"

namespace {

bool updating() {
    const char* update = std::getenv("KSM_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The number of the first line where the two dumps differ.
int firstDifference(const std::string& expected, const std::string& actual) {
    int line = 1;
    for (std::size_t i = 0; i < expected.size() && i < actual.size() && expected[i] == actual[i]; ++i)
        line += expected[i] == '\n';
    return line;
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
    std::string expected{std::istreambuf_iterator<char>(in), {}};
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
