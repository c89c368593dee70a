// Where the printer channel's bytes go: one print run at a time, handed on
// one channel operation at a time. A port that cannot print throws Failure
// with one of the four printer codes (time-out 24, device fault 25, out of
// paper 27, device I/O error 57); the channel meets them with the problem box.
#pragma once

#include <string_view>

// The printer set-up string is the only control sequence the program sends;
// a port that renders text for the printer itself leaves it out.
enum class PrintPart { Setup, Text };

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Opens one print run (one job), after looking at the printer's state.
    virtual void beginRun() = 0;
    // Hands on the bytes of one channel operation, in code page 437.
    // A failed write may be repeated with the same bytes.
    virtual void write(std::string_view bytes, PrintPart part) = 0;
    // Ends the run as it stands: what was handed on stays handed on. Never
    // throws; a run that could not be ended is dropped.
    virtual void endRun() noexcept = 0;
};
