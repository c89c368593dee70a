// What the scheduler says about the destination and the program's own job,
// read as the four printer failures, each with its reason in a few words for
// the problem box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printer_port.h"

// IPP printer-state and job-state values.
namespace IppState {
constexpr int Idle = 3, Processing = 4, Stopped = 5;
constexpr int JobPending = 3, JobHeld = 4, JobProcessing = 5, JobStopped = 6, JobCanceled = 7, JobAborted = 8,
              JobCompleted = 9;
}  // namespace IppState

struct PrinterReport {
    int state = IppState::Idle;
    std::vector<std::string> reasons;  // printer-state-reasons
    bool accepting = true;
    std::string message;               // printer-state-message
    std::vector<std::string> members;  // a class's member-uris, none for a printer
};

struct JobReport {
    bool found = true;  // false: the scheduler no longer knows the job
    int state = IppState::JobPending;
    std::vector<std::string> reasons;         // job-state-reasons
    std::vector<std::string> printerReasons;  // job-printer-state-reasons, kept from its last try
    std::string printerMessage;               // job-printer-state-message, likewise
    int startedAt = 0;                        // time-at-processing, whole seconds; 0 before its first try
};

// What the run may do next. `code` 0 is no failure; `lost` says the job can
// no longer print the run (Retry prints it into a new job).
struct Verdict {
    int code = 0;
    std::string reason;
    bool lost = false;
    bool printed = false;  // the job is completed
    PrintTrouble trouble = PrintTrouble::ByCode;
};

// Before the run creates its job: only a queue that is stopped or refuses
// jobs stops it. Reasons a finished job left on the queue count for
// nothing; the run's own job shows whether the printer can print.
Verdict queueVerdict(const PrinterReport& printer);

// The program's own job while its bytes still go out (`sending`) or while
// the run waits for it to be printed. The printer's reasons count while this
// job is the one processing, or while it waits behind the job that is: that
// job's trouble holds this one up. `printer` has only its live reasons
// (liveReport).
Verdict jobVerdict(const JobReport& job, const PrinterReport& printer, bool sending);

// CUPS keeps a printer's reasons across jobs: those an idle or stopped
// printer shows were left by jobs that are over, and are stale for the run
// that sees them first. A printer at work has its reasons from the job it
// prints (the one ahead of the run's own), and none of them is stale.
std::vector<std::string> staleReasons(const PrinterReport& printer);
// The printer without its stale reasons. A stale reason the printer no
// longer shows is taken out of `stale`: should it come back, it is news.
PrinterReport liveReport(const PrinterReport& printer, std::vector<std::string>& stale);

// A class prints on its members, and its own state stays idle: the
// printer a job prints on has given the job its reasons; a job that waits
// is held up by its members, stopped when every one is, busy with their
// trouble when none is free. `job` is null before the run's job is made.
PrinterReport classReport(const PrinterReport& printerClass, const std::vector<PrinterReport>& members,
                          const JobReport* job);

// The failure a printer-state reason stands for, 0 for none, with its words.
Verdict reasonVerdict(const std::vector<std::string>& reasons);

// A printer's message that says it cannot be reached: what CUPS's network
// backends say while they try again without end, with no reason keyword.
bool saysUnreachable(std::string_view message);
// The words for the problem box of a printer or job message: the message
// itself when it fits the box, `otherwise` when it does not.
std::string messageWords(std::string_view message, const char* otherwise);

// The reason texts the port gives besides those of the states.
namespace PrintReason {
inline constexpr char NoServer[] = "Cannot reach print server.";
inline constexpr char NoAnswer[] = "No answer from the server.";
inline constexpr char NoDefault[] = "No default printer.";
inline constexpr char NoSuchPrinter[] = "No such printer.";
inline constexpr char Refused[] = "The job was refused.";
inline constexpr char Lost[] = "The print job was lost.";
inline constexpr char Unavailable[] = "Printer is unavailable.";
inline constexpr char KeepsFailing[] = "The printer keeps failing.";
inline constexpr char FilterFailed[] = "A print filter failed.";
}  // namespace PrintReason
