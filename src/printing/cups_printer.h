// The real printer port: the user's default CUPS destination (libcups takes
// it from LPDEST, PRINTER, lpoptions or the server default; CUPS_SERVER
// chooses the scheduler), one job per print run, bytes handed on operation
// by operation. A raw queue gets the printer's own bytes; any other queue
// gets the run as UTF-8 text without the set-up string, for CUPS to render.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "printer_port.h"

class CupsPrinter : public PrinterPort {
public:
    CupsPrinter();
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    void beginRun() override;
    void write(std::string_view bytes, PrintPart part) override;
    void endRun() noexcept override;

private:
    struct Session;
    std::unique_ptr<Session> s_;
};
