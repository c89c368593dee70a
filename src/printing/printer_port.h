// Where the printer channel's bytes go: one print run at a time, handed on
// one channel operation at a time. A port that cannot print throws Failure
// with one of the four printer codes (time-out 24, device fault 25, out of
// paper 27, device I/O error 57); the channel meets them with the problem box
// and says why with problem().
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The printer set-up string is the only control sequence the program sends;
// a port that renders text for the printer itself leaves it out.
enum class PrintPart { Setup, Text };

// What stops a run, where the words of its code alone would not be true of
// it: the job cancelled or held at the print server, the printer refusing
// jobs. A job held by the user's own choice (a hold in their lpoptions) is
// theirs to release: it is left queued where there is no screen to ask.
enum class PrintTrouble { ByCode, Cancelled, Refused, Held, HeldByChoice };

// Thrown by a port operation that was waiting for the printer when the user
// asked to stop (Esc): the caller cancels the run where it stands.
struct PrintStopped {};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Opens one print run (one job), after looking at the printer's state.
    virtual void beginRun() = 0;
    // Hands on the bytes of one channel operation, in code page 437.
    // A failed write may be repeated with the same bytes.
    virtual void write(std::string_view bytes, PrintPart part) = 0;
    // After the run's last operation: true once the printer has printed all
    // of it, false while it is still on its way (the caller keeps its box up,
    // looks for Esc and asks again). Throws the failure that holds it up.
    virtual bool printed() = 0;
    // Whether printed() waits a little for news itself, well within a tick,
    // when the run is not printed yet.
    virtual bool waitsForNews() const { return false; }
    // The user answered a failure with Retry: the printer is made to try
    // again now (a held job released, a lost one printed anew from its
    // start). May throw a printer failure of its own.
    virtual void retry() = 0;
    // Esc while the run waits to be printed: the job is cancelled where it
    // stands. Never throws.
    virtual void cancelRun() noexcept = 0;
    // Ends the run as it stands: what was handed on stays handed on, for the
    // printer to print when it can. Never throws.
    virtual void endRun() noexcept = 0;
    // The last failure in a few words, empty when there is nothing to add.
    virtual std::string problem() const { return {}; }
    // The last failure as a sentence for a message line, when the few words
    // leave out what matters (which queue was not found); empty otherwise.
    virtual std::string problemInFull() const { return {}; }
    // Asked while the problem box is up for a failure met after the run's
    // last operation: true once the trouble has cleared by itself (the job
    // prints again, or is printed after all), so that the box does not keep
    // a reason that is no longer so. Never throws.
    virtual bool cleared() { return false; }
    // What the last failure is, beside its code.
    virtual PrintTrouble trouble() const { return PrintTrouble::ByCode; }
    // The run's job at the printer, 0 when it has none.
    virtual int jobId() const { return 0; }
    // Waits for the cancels still on their way, each until its deadline, and
    // names the jobs whose cancel the printer did not confirm: they may still
    // print. Each job is named once.
    virtual std::vector<int> uncancelled() { return {}; }
};
