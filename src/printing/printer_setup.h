// The control sequence that puts the printer into the state the documents
// assume: 10 characters an inch, 6 lines an inch, the PC character set.
#pragma once

#include <cstdint>
#include <string>

// ESC/P for a line printer, PCL for a laser printer.
std::string buildPrinterSetup(bool linePrinter);
