// What a queue that renders text itself gets instead of the printer's own
// bytes: UTF-8 text with the set-up string left out and the line ends and
// form feeds kept, so that the pages, columns and box drawing come out the
// same on any printer.
#pragma once

#include <string>
#include <string_view>

#include "printer_port.h"

// The bytes of one channel operation as a rendering queue gets them.
std::string renderedText(std::string_view bytes, PrintPart part);
