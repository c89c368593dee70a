// Reading the text sources of images and pages.
#include "source_text.h"

#include <cctype>

// Splits a source into lines and strips blanks and comments from a value. The lines are views into
// the text passed in, which must outlive them; trim and withoutComment return strings of their
// own.
std::vector<std::string_view> sourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Skipping the line feed makes "a\n" one line and "a\n\n" two.
        pos = end + 1;
    }
    return lines;
}

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string withoutComment(std::string_view line) { return trim(line.substr(0, line.find('#'))); }
