// The data tail the build delivers: the delivered settings words, the score
// tables and the document lines from their sources under assets/.
#pragma once

#include <filesystem>
#include <string>

#include "records.h"

// Modified tables on, glittering on, the line printer (03 59), award music on.
constexpr Settings kDeliveredSettings = settingsOf({-1, -1, 0x5903, -1});

// The whole tail's bytes; throws SourceError for a wrong source.
std::string deliveredTail(const std::filesystem::path& assetsDir);
