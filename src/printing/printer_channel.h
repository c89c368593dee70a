// The printer channel: every byte the program prints goes through it, as
// lines ending in CR LF, texts placed by the print column and form feeds.
// One channel is one print run, one job on the printer port, begun with the
// first byte; the run's last routine waits in finishRun until the printer
// has printed it (a chained run passes its channel on). A printer failure in
// any operation, or while the run waits to be printed, brings up the
// printer-problem box: Retry makes the printer try again and carries the
// whole operation out again, Main Menu throws MainMenuRestart. Esc while the
// port waits for the printer cancels the run as Esc between lines does.
#pragma once

#include <string>
#include <string_view>

#include "printer_port.h"
#include "program.h"

// Thrown by cancelPrintRun: the run stops at once. The routine that shows the
// print box catches it, erases its box and returns; a routine that continues
// a chained run finds printAllMode off and skips the rest.
struct PrintRunCancelled {};

// What a printer failure does: brings up the problem box, or, where there is
// no screen (the command line), goes to the caller as the Failure.
enum class PrinterProblems { AskOnScreen, GoToCaller };

class PrinterChannel {
public:
    explicit PrinterChannel(Program& program, PrinterProblems problems = PrinterProblems::AskOnScreen)
        : program_(program), problems_(problems) {}
    ~PrinterChannel();
    PrinterChannel(const PrinterChannel&) = delete;
    PrinterChannel& operator=(const PrinterChannel&) = delete;

    // The bytes as they are, no line end; the column advances by their count.
    void sendText(std::string_view text);
    // The set-up string of the printer the settings name, as one operation
    // (a rendering queue leaves it out).
    void sendSetup();
    // The text, then CR LF; the column becomes 1. Empty: only the line end.
    void sendLine(std::string_view text = {});
    // Spaces up to the absolute column; past it, a line end first and then
    // (column - 1) spaces. One operation.
    void tabTo(int column);
    // Byte 12 alone.
    void formFeed();
    // The 1-based print column.
    int column() const { return column_; }

    // Set by a chained run while routines after the current one will print
    // into the same run; finishRun then leaves the run open.
    void setRunContinues(bool continues) { continues_ = continues; }
    // On while the run prints everything of a kind (the booklet run, all
    // tables): the routines ask nothing, and each later part prints only
    // while no cancel or Esc has turned it off.
    bool printAllMode() const { return printAllMode_; }
    void setPrintAllMode(bool on) { printAllMode_ = on; }
    // After the run's last operation: waits, with the caller's status box on
    // the screen, until the printer has printed the run. Esc meanwhile
    // cancels the job (PrintRunCancelled, printAllMode off).
    void finishRun();

private:
    void send(std::string_view bytes, PrintPart part);
    // The problem box for a printer failure; returns on Retry, or when the
    // trouble cleared by itself after the run was all sent (`runSent`).
    void meetFailure(const Failure& failure, bool runSent);
    // Esc while the port waited: the job cancelled, PrintRunCancelled.
    [[noreturn]] void stopRun();
    Program& program_;
    PrinterProblems problems_;
    int column_ = 1;
    bool begun_ = false;
    bool continues_ = false;
    bool retrying_ = false;
    bool printAllMode_ = false;
};

// Looks at the keyboard once without waiting and takes at most one key:
// true only when it was Esc. Any other key is swallowed.
bool cancelRequested(Program& program);
// One form feed, printAllMode off, then the run stops (PrintRunCancelled).
[[noreturn]] void cancelPrintRun(PrinterChannel& channel);

// What is said, once the screen is given back, of a job whose cancel the
// printer did not confirm: one line, with how to stop it.
std::string uncancelledJobText(int jobId);
