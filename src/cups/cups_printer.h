// The real printer port: the user's default CUPS destination (libcups takes
// it from LPDEST, PRINTER, lpoptions or the server default; CUPS_SERVER
// chooses the scheduler), one job per print run, bytes handed on operation
// by operation. A raw queue gets the printer's own bytes; any other queue
// gets the run as UTF-8 text without the set-up string, for CUPS to render.
// The scheduler is asked on lines of their own, never in the program's
// thread: while the port waits for an answer it lets the screen live and
// hears Esc.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printer_port.h"

class CupsPrinter : public PrinterPort {
public:
    // `pause` lets the screen live for a moment (a tick of the console's
    // wait loop) while an answer is due, and says whether the user asked to
    // stop the run meanwhile (Esc): the operation then throws PrintStopped.
    explicit CupsPrinter(std::function<bool()> pause);
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    void beginRun() override;
    void write(std::string_view bytes, PrintPart part) override;
    bool printed() override;
    bool waitsForNews() const override { return true; }
    void retry() override;
    void cancelRun() noexcept override;
    void endRun() noexcept override;
    std::string problem() const override;
    std::string problemInFull() const override;
    bool cleared() override;
    std::vector<int> uncancelled() override;
    PrintTrouble trouble() const override;
    int jobId() const override;

private:
    struct Session;
    std::unique_ptr<Session> s_;
};
