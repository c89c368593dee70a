// Reading the text sources of images and pages: the lines, comments and the
// blanks around a value, the same for both kinds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a source without their ends (LF or CR LF); a final line end
// ends the last line rather than starting another.
std::vector<std::string_view> sourceLines(std::string_view text);

// The text without the blanks at either end.
std::string trim(std::string_view s);

// A line outside the grids: without its comment (from a '#') and trimmed.
std::string withoutComment(std::string_view line);
