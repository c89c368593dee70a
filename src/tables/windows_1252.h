// Telling UTF-8 from Windows-1252, the encoding that spreadsheets on Windows
// save CSV in, and reading the latter as the former.
#pragma once

#include <string>
#include <string_view>

// Whether the text is valid UTF-8 (ASCII is).
bool isUtf8(std::string_view text);

// The Windows-1252 text in UTF-8; a byte that code page leaves undefined
// becomes the control character of its number, as Windows reads it.
std::string utf8FromWindows1252(std::string_view text);
