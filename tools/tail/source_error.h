// A fault in an asset source, named by file and line so that the build can
// say where to look.
#pragma once

#include <stdexcept>
#include <string>

struct SourceError : std::runtime_error {
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), file(file), line(line) {}
    std::string file;
    int line;
};
