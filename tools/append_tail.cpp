// append_tail PROGRAM TAIL OUT: writes the program file, the linked program
// followed by its data tail. The program must end exactly where its header
// says its image ends (for ELF, after the section header table), or the
// program could not find its tail again.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

static std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

template <typename T>
static T field(const std::string& s, std::size_t at) {
    T v{};
    std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: append_tail PROGRAM TAIL OUT\n";
        return 2;
    }
    try {
        std::string program = readAll(argv[1]);
        std::string tail = readAll(argv[2]);
        if (program.size() < 64 || program.compare(0, 4, "\x7f" "ELF") != 0 || program[4] != 2)
            throw std::runtime_error("the program is not a 64-bit ELF file");
        uint64_t end = field<uint64_t>(program, 0x28) +
                       uint64_t{field<uint16_t>(program, 0x3C)} * field<uint16_t>(program, 0x3A);
        if (end != program.size())
            throw std::runtime_error("the program's section headers do not end the file (" + std::to_string(end) +
                                     " of " + std::to_string(program.size()) + " bytes)");
        std::string temp = std::string(argv[3]) + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(program.data(), static_cast<std::streamsize>(program.size()));
            out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
            if (!out) throw std::runtime_error("cannot write " + temp);
        }
        chmod(temp.c_str(), 0755);
        if (std::rename(temp.c_str(), argv[3]) != 0) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "append_tail: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
