// Making the delivered data tail from the sources.
#include "delivered_tail.h"

#include "document_sources.h"
#include "table_sources.h"
#include "tail_layout.h"

std::string deliveredTail(const std::filesystem::path& assetsDir) {
    ScoreTables tables = loadTableSources(assetsDir / "tables");
    std::vector<std::string> lines = loadDocumentSources(assetsDir / "documents");
    return dataTailBytes(kDeliveredSettings, tables, lines);
}
