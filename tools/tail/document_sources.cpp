// Placeholder until the document sources land: 922 empty lines.
#include "document_sources.h"
std::vector<std::string> loadDocumentSources(const std::filesystem::path&) { return std::vector<std::string>(922); }
