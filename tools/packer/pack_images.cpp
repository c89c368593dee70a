// Placeholder until the packer lands: writes empty images.
#include <fstream>
int main(int, char** argv) {
    std::ofstream out(argv[1]);
    out << "#include \"images.h\"\n";
    for (const char* name : {"titleImage", "closingImage", "emblemPanelImage", "computeScoresFrameImage"})
        out << "const PackedImage " << name << "{};\n";
    return 0;
}
