// Telling UTF-8 from Windows-1252, the encoding that spreadsheets on Windows
// save CSV in, and reading the latter as the former.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whether the text is valid UTF-8 (ASCII is).
bool isUtf8(std::string_view text);
// How far from its start the text is valid UTF-8: up to the first byte of
// the first character that is not (cut short at the end, or wrong).
std::size_t validUtf8Length(std::string_view text);
// Whether the text is the start of a UTF-8 character, cut short.
bool startsUtf8(std::string_view text);

// The Windows-1252 text in UTF-8; a byte that code page leaves undefined
// becomes the control character of its number, as Windows reads it.
std::string utf8FromWindows1252(std::string_view text);
// The UTF-8 text in Windows-1252, or nothing when a character of it is not
// in that code page (or the text is not UTF-8).
std::optional<std::string> windows1252FromUtf8(std::string_view utf8);
