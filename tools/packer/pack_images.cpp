// Placeholder until the packer lands: writes an empty image catalogue.
#include <fstream>
int main(int, char** argv) {
    std::ofstream out(argv[1]);
    out << "#include \"images.h\"\n";
    return 0;
}
