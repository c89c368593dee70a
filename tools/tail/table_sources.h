// The point tables' sources: one readable grid per printed page, expanded to
// every cell by the rule that a measurement scores as the next lowest
// published one.
#pragma once

#include <filesystem>

#include "records.h"
#include "source_error.h"

// Reads every page under `tablesDir` and fills all seven tables; throws
// SourceError for a malformed or implausible source.
ScoreTables loadTableSources(const std::filesystem::path& tablesDir);
