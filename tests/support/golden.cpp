// Golden screen files: read, compare, or write on request.
#include <gtest/gtest.h>

#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "headless_console.h"

::testing::AssertionResult matchesGolden(const Console& console, const std::string& name) {
    const std::string path = std::string(KSM_SOURCE_DIR) + "/tests/golden/" + name;
    const std::string actual = dumpScreen(console);
    const char* update = std::getenv("KSM_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "written " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no golden file " << path << "; the screen is:\n" << actual;
    std::string expected{std::istreambuf_iterator<char>(in), {}};
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen differs from " << path << "; the screen is:\n" << actual;
}
