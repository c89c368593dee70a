// libcups is not linked: it brings some thirty shared libraries (TLS,
// Kerberos, service discovery, the message bus) that every start would load
// for a program that may never print. cups_library.cpp defines the libcups
// functions the CUPS port calls, with their own signatures, each forwarding
// to the library, which is opened when the first print run begins.
#pragma once

#include <functional>
#include <string>

#include "cups_printer.h"

inline constexpr char kCupsLibrary[] = "libcups.so.2";

// Opens libcups once (later calls answer at once); false, with the reason
// in `why`, when it cannot be had.
bool cupsLibraryLoaded(std::string* why = nullptr);

// The CUPS port whose runs first make sure of the library: without it a run
// fails as a printer that does not answer, and says why.
class CupsPort : public CupsPrinter {
public:
    // `library` is libcups's name, another only in tests (one that is not
    // there).
    explicit CupsPort(std::function<bool()> pause, std::string library = kCupsLibrary)
        : CupsPrinter(std::move(pause)), library_(std::move(library)) {}
    void beginRun() override;
    std::string problem() const override;
    std::string problemInFull() const override;

private:
    std::string library_;
    std::string missing_;  // why the library could not be had, for the run that failed
};
