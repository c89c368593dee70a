// The five document texts' sources: UTF-8 lines, converted to code page 437
// and checked for their counts, widths and form-feed positions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "source_error.h"

// The 922 lines in their order of storage; throws SourceError.
std::vector<std::string> loadDocumentSources(const std::filesystem::path& documentsDir);
