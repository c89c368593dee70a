// Compares a screen dump with a golden file under tests/golden. With
// KSM_UPDATE_GOLDEN=1 in the environment the file is written instead, to be
// checked by eye and committed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console.h"

// A gtest assertion result: the dump equals the golden file's content. The
// console's dump holds the cursor; a copy of the cells has none.
::testing::AssertionResult matchesGolden(const Console& console, const std::string& name);
::testing::AssertionResult matchesGolden(const CellArray& cells, const std::string& name);
