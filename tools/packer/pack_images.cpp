// pack_images OUT.cpp OUT.h SOURCE.txt...: packs every image and page source
// and writes the image catalogue: the header naming the images and the page
// arrays, and the C++ file holding their bytes. A faulty source stops the
// build with its file and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "image_packer.h"
#include "page_source.h"

namespace {

std::string readSource(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImageSourceError(path, 1, "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the target and renames, so a failed run leaves no half file.
bool writeFile(const std::string& path, const std::string& content) {
    std::string temp = path + ".part";
    std::ofstream out(temp, std::ios::binary);
    out << content;
    out.close();
    return out && std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: pack_images OUT.cpp OUT.h SOURCE.txt...\n";
        return 2;
    }
    std::vector<ImageSource> images;
    std::vector<PageSource> pages;
    ImageCatalogue catalogue;
    const char* current = "";
    try {
        for (int i = 3; i < argc; ++i) {
            current = argv[i];
            std::string text = readSource(argv[i]);
            if (isPageSource(text))
                pages.push_back(parsePageSource(text, argv[i]));
            else
                images.push_back(parseImageSource(text, argv[i]));
        }
        std::map<std::string, int> pageCount;
        for (const PageSource& page : pages) ++pageCount[page.kind];
        for (const PageSource& page : pages) images.push_back(composePage(page, pageCount[page.kind]));
        current = "";
        catalogue = generateCatalogue(images);
    } catch (const ImageSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pack_images: " << current << ": " << e.what() << "\n";
        return 1;
    }
    if (!writeFile(argv[1], catalogue.definitions) || !writeFile(argv[2], catalogue.header)) {
        std::cerr << "pack_images: cannot write " << argv[1] << " and " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
