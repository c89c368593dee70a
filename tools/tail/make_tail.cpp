// make_tail ASSETS OUT: writes the data tail that the build appends to the
// program: the delivered settings words, the score table block and the
// document lines, each ended by CR LF, and one further empty line.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "document_sources.h"
#include "table_sources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_tail ASSETS_DIR OUT_FILE\n";
        return 2;
    }
    std::filesystem::path assets = argv[1];
    try {
        ScoreTables tables = loadTableSources(assets / "tables");
        std::vector<std::string> lines = loadDocumentSources(assets / "documents");
        std::string tail;
        // modified tables on, glittering on, line printer (03 59), award music on
        for (int b : {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x59, 0xFF, 0xFF}) tail.push_back(static_cast<char>(b));
        for (int16_t cell : tableBlock(tables)) {
            auto v = static_cast<uint16_t>(cell);
            tail.push_back(static_cast<char>(v & 0xFF));
            tail.push_back(static_cast<char>(v >> 8));
        }
        for (const std::string& line : lines) tail += line + "\r\n";
        tail += "\r\n";
        std::string temp = std::string(argv[2]) + ".part";
        std::ofstream out(temp, std::ios::binary);
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
        out.close();
        if (!out || std::rename(temp.c_str(), argv[2]) != 0) {
            std::cerr << "make_tail: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_tail: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
