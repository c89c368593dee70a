// Placeholder until the table sources land: all cells 0.
#include "table_sources.h"
ScoreTables loadTableSources(const std::filesystem::path&) { return {}; }
