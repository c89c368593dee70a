// pack_images OUT.cpp SOURCE.txt...: packs every image source and writes the
// C++ file that embeds them. A faulty source stops the build with its file
// and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "image_packer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pack_images OUT.cpp SOURCE.txt...\n";
        return 2;
    }
    std::vector<ImageSource> images;
    std::map<std::string, std::string> firstFile;  // image name -> its source
    const char* current = "";
    try {
        for (int i = 2; i < argc; ++i) {
            current = argv[i];
            std::ifstream in(argv[i], std::ios::binary);
            if (!in) throw ImageSourceError(argv[i], 1, "cannot read the file");
            std::stringstream text;
            text << in.rdbuf();
            ImageSource image = parseImageSource(text.str(), argv[i]);
            auto [it, fresh] = firstFile.emplace(image.name, argv[i]);
            if (!fresh)
                throw ImageSourceError(argv[i], image.nameLine,
                                       "the name " + image.name + " is also used by " + it->second);
            packImage(image);  // fails here, with the file named, if it cannot be packed
            images.push_back(std::move(image));
        }
    } catch (const ImageSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pack_images: " << current << ": " << e.what() << "\n";
        return 1;
    }
    std::string temp = std::string(argv[1]) + ".part";
    std::ofstream out(temp, std::ios::binary);
    out << generateImagesCpp(images);
    out.close();
    if (!out || std::rename(temp.c_str(), argv[1]) != 0) {
        std::cerr << "pack_images: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
