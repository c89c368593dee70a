// The printer channel's operations, the cancel check and the cancel itself.
// Each operation is handed to the port whole, so that Retry after a printer
// failure can repeat it from its start.
#include "printer_channel.h"

#include <functional>
#include <string>

#include "print_boxes.h"
#include "printer_setup.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed = '\x0c';
constexpr char kNoPrinter[] = "No printer is set up.";

}  // namespace

PrinterChannel::~PrinterChannel() {
    if (begun_ && program_.printer) program_.printer->endRun();
}

void PrinterChannel::meetFailure(const Failure& failure, bool runSent) {
    if (!isPrinterFailure(failure.code)) throw failure;
    PrinterPort* port = program_.printer;
    const std::string why = port ? port->problem() : kNoPrinter;
    if (problems_ == PrinterProblems::GoToCaller) throw Failure(failure.code, why);
    // Once the whole run is with the printer, trouble that clears by itself
    // closes the box: the run is printed.
    std::function<bool()> cleared;
    if (runSent && port) cleared = [port] { return port->cleared(); };
    switch (printerProblemBox(program_, why, cleared)) {
        case ProblemChoice::MainMenu:
            printAllMode_ = false;
            throw MainMenuRestart{};
        case ProblemChoice::Cleared:
            return;
        case ProblemChoice::Retry:
            break;
    }
    retrying_ = begun_;
}

void PrinterChannel::stopRun() {
    if (program_.printer) program_.printer->cancelRun();
    printAllMode_ = false;
    throw PrintRunCancelled{};
}

void PrinterChannel::send(std::string_view bytes, PrintPart part) {
    for (;;) {
        try {
            PrinterPort* port = program_.printer;
            if (!port) throw Failure(ErrorCode::DeviceTimeout);  // nothing answers, as an unconnected port
            if (!begun_) {
                // The printer may be slow to answer: the print box is on the
                // screen before it is asked.
                program_.console.service();
                port->beginRun();
                begun_ = true;
            }
            if (retrying_) port->retry();
            retrying_ = false;
            port->write(bytes, part);
            return;
        } catch (const Failure& failure) {
            meetFailure(failure, false);
        } catch (const PrintStopped&) {
            stopRun();
        }
    }
}

void PrinterChannel::finishRun() {
    PrinterPort* port = program_.printer;
    if (continues_ || !begun_ || !port) return;
    for (;;) {
        try {
            if (retrying_) port->retry();
            retrying_ = false;
            if (port->printed()) return;
        } catch (const Failure& failure) {
            meetFailure(failure, true);
            continue;
        } catch (const PrintStopped&) {
            stopRun();
        }
        if (cancelRequested(program_)) stopRun();
        // A port that waits for news itself is the pace (the screen is kept
        // alive between its waits); a tick's wait on top would see the end
        // of the run up to a tick late.
        if (problems_ == PrinterProblems::AskOnScreen) {
            if (port->waitsForNews())
                program_.console.service();
            else
                program_.console.waitTicks(1);
        }
    }
}

void PrinterChannel::sendText(std::string_view text) {
    send(text, PrintPart::Text);
    column_ += static_cast<int>(text.size());
}

void PrinterChannel::sendSetup() {
    // Built afresh, so a printer chosen in the settings menu counts at once.
    const std::string setup = buildPrinterSetup(program_.settings.linePrinter.on());
    send(setup, PrintPart::Setup);
    column_ += static_cast<int>(setup.size());
}

void PrinterChannel::sendLine(std::string_view text) {
    std::string line(text);
    line += kLineEnd;
    send(line, PrintPart::Text);
    column_ = 1;
}

void PrinterChannel::tabTo(int column) {
    if (column < 1) column = 1;
    if (column == column_) return;
    std::string bytes;
    int from = column_;
    if (column < column_) {
        bytes = kLineEnd;
        from = 1;
    }
    bytes.append(static_cast<std::size_t>(column - from), ' ');
    send(bytes, PrintPart::Text);
    column_ = column;
}

void PrinterChannel::formFeed() { send(std::string_view(&kFormFeed, 1), PrintPart::Text); }

bool cancelRequested(Program& program) {
    // An Esc byte already typed counts now, not after the escape delay.
    const std::string key = program.console.pollWholeKey();
    return isEscKey(key);
}

void cancelPrintRun(PrinterChannel& channel) {
    channel.formFeed();
    channel.setPrintAllMode(false);
    throw PrintRunCancelled{};
}

std::string uncancelledJobText(int jobId) {
    const std::string id = std::to_string(jobId);
    return "ksm: print job " + id +
           " was cancelled but the print server did not confirm it: it may still print; "
           "to stop it: cancel " +
           id + "\n";
}
