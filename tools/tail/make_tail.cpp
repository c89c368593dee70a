// make_tail ASSETS OUT: writes the data tail that the build appends to the
// program: the delivered settings words, the score table block and the
// document lines.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "delivered_tail.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_tail ASSETS_DIR OUT_FILE\n";
        return 2;
    }
    std::filesystem::path assets = argv[1];
    try {
        std::string tail = deliveredTail(assets);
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
