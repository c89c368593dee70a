// What a queue that renders text itself gets instead of the printer's own
// bytes: UTF-8 text with the set-up string left out and the line ends and
// form feeds kept, so that the pages, columns and box drawing come out the
// same on any printer, with the text options that lay each page of a run on
// one page of paper.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printer_port.h"

// The bytes of one channel operation as a rendering queue gets them.
std::string renderedText(std::string_view bytes, PrintPart part);

// A job's options, name and value.
using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The options of the run's job: the destination's own (lpoptions), then, on
// a queue that renders text, the text options that fit every page of a run,
// 79 columns and up to 66 lines, unwrapped on one page of Letter or A4
// paper, each only where the destination sets none of its own.
JobOptions runJobOptions(const JobOptions& destination, bool rendered);
