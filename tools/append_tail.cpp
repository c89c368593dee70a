// append_tail PROGRAM TAIL OUT: writes the program file, the linked program
// followed by its data tail. The program must end exactly where its header
// says its image ends, by the rule the program itself reads it with, or the
// program could not find its tail again.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "image_end.h"

static std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: append_tail PROGRAM TAIL OUT\n";
        return 2;
    }
    try {
        std::string program = readAll(argv[1]);
        std::string tail = readAll(argv[2]);
        if (program.compare(0, 4, kElfMagic) != 0) throw std::runtime_error("the program is not an ELF file");
        std::optional<uint64_t> end = loadImageEnd(program);
        if (!end) throw std::runtime_error("the program's header does not hold together");
        if (*end != program.size())
            throw std::runtime_error("the program's section headers do not end the file (" + std::to_string(*end) +
                                     " of " + std::to_string(program.size()) + " bytes)");
        std::string temp = std::string(argv[3]) + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(program.data(), static_cast<std::streamsize>(program.size()));
            out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
            if (!out) throw std::runtime_error("cannot write " + temp);
        }
        if (chmod(temp.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + temp + " executable");
        if (std::rename(temp.c_str(), argv[3]) != 0) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "append_tail: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
