// Printer and job states to failure codes and reasons.
#include "cups_state.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "records.h"

namespace {

// The keyword with one of the suffixes ("" for the keyword alone).
bool isOneOf(std::string_view reason, std::string_view keyword, std::initializer_list<std::string_view> suffixes) {
    if (!reason.starts_with(keyword)) return false;
    for (std::string_view suffix : suffixes)
        if (reason.substr(keyword.size()) == suffix) return true;
    return false;
}

struct KnownReason {
    std::string_view keyword;
    int code;
    const char* words;
};

// Error reasons with words of their own; any other "-error" is a fault.
constexpr KnownReason kKnown[] = {
    {"media-jam", ErrorCode::DeviceFault, "Paper jam."},
    {"door-open", ErrorCode::DeviceFault, "A cover is open."},
    {"cover-open", ErrorCode::DeviceFault, "A cover is open."},
    {"toner-empty", ErrorCode::DeviceFault, "Out of toner."},
    {"marker-supply-empty", ErrorCode::DeviceFault, "Out of toner or ink."},
    {"input-tray-missing", ErrorCode::DeviceFault, "A paper tray is missing."},
};

bool has(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

Verdict failure(int code, const char* reason, bool lost = false, PrintTrouble trouble = PrintTrouble::ByCode) {
    return {code, reason, lost, false, trouble};
}

Verdict withFilterCause(Verdict v, const JobReport& job);

}  // namespace

Verdict reasonVerdict(const std::vector<std::string>& reasons) {
    Verdict offline, fault;
    for (const std::string& reason : reasons) {
        if (isOneOf(reason, "media-empty", {"", "-error"}) || isOneOf(reason, "media-needed", {"", "-error"}))
            return failure(ErrorCode::OutOfPaper, "Out of paper.");  // the likeliest cure comes first
        if (isOneOf(reason, "offline", {"", "-report", "-warning", "-error"})) {
            offline = failure(ErrorCode::DeviceTimeout, "The printer is offline.");
        } else if (reason.ends_with("-error") && !fault.code) {
            fault = failure(ErrorCode::DeviceFault, "The printer has a fault.");
            for (const KnownReason& k : kKnown)
                if (isOneOf(reason, k.keyword, {"-error"})) fault.reason = k.words;
        }
    }
    return offline.code ? offline : fault;
}

Verdict queueVerdict(const PrinterReport& printer) {
    if (printer.state == IppState::Stopped) return failure(ErrorCode::DeviceFault, "The printer is stopped.");
    if (!printer.accepting)
        return failure(ErrorCode::DeviceIo, "The printer refuses jobs.", false, PrintTrouble::Refused);
    return {};
}

Verdict jobVerdict(const JobReport& job, const PrinterReport& printer, bool sending) {
    using namespace IppState;
    if (!job.found) return failure(ErrorCode::DeviceFault, "The print job is gone.", true);
    // What the job's last try met says most; then its own state.
    Verdict met = reasonVerdict(job.printerReasons);
    switch (job.state) {
        case JobCompleted:
            return {0, "", false, true};
        case JobCanceled:
            return failure(ErrorCode::DeviceFault, "The job was cancelled.", true, PrintTrouble::Cancelled);
        case JobAborted:
            if (met.code) return {met.code, met.reason, true, false};
            return withFilterCause(failure(ErrorCode::DeviceFault, "The print job was aborted.", true), job);
        case JobStopped:
            if (met.code) return met;
            return withFilterCause(failure(ErrorCode::DeviceFault, "The print job was stopped."), job);
        default:
            break;
    }
    if (printer.state == Stopped) return failure(ErrorCode::DeviceFault, "The printer is stopped.");
    // The scheduler holds a job until its document has come whole.
    if (sending || has(job.reasons, "job-incoming")) return {};
    if (job.state == JobHeld) {
        // Held after a try: what the try met, or what the printer says now.
        if (met.code) return met;
        if (Verdict now = reasonVerdict(printer.reasons); now.code) return now;
        if (has(job.reasons, "resources-are-not-ready"))
            return failure(ErrorCode::DeviceFault, "The printer is not ready.");
        const bool chosen = has(job.reasons, "job-hold-until-specified");
        return failure(ErrorCode::DeviceFault, "The print job is held.", false,
                       chosen ? PrintTrouble::HeldByChoice : PrintTrouble::Held);
    }
    // Printing, or waiting behind the job that is.
    if (job.state == JobProcessing || (job.state == JobPending && printer.state == Processing))
        return reasonVerdict(printer.reasons);
    return {};
}

PrinterReport classReport(const PrinterReport& printerClass, const std::vector<PrinterReport>& members,
                          const JobReport* job) {
    using namespace IppState;
    PrinterReport report = printerClass;
    report.reasons.clear();
    if (job && job->state == JobProcessing) {
        report.state = Processing;
        report.reasons = job->printerReasons;
        report.message = job->printerMessage;
        return report;
    }
    bool allStopped = !members.empty(), noneFree = !members.empty();
    for (const PrinterReport& member : members) {
        allStopped = allStopped && member.state == Stopped;
        noneFree = noneFree && member.state != Idle;
        for (const std::string& reason : member.reasons)
            if (reason != "none" && !has(report.reasons, reason)) report.reasons.push_back(reason);
        if (report.message.empty()) report.message = member.message;
    }
    if (allStopped)
        report.state = Stopped;
    else if (noneFree)
        report.state = Processing;
    return report;
}

bool saysUnreachable(std::string_view message) {
    // The words of CUPS's ipp, socket and lpd backends for a printer that
    // is switched off, unplugged or not on the network.
    for (std::string_view words : {"may not exist or is unavailable", "is unreachable", "not responding",
                                   "Unable to locate printer", "to become available", "is not connected"})
        if (message.find(words) != std::string_view::npos) return true;
    return false;
}

std::string messageWords(std::string_view message, const char* otherwise) {
    constexpr std::size_t kBoxRow = 26;
    std::string words(message);
    if (!words.empty() && words.back() != '.') words += '.';
    return !message.empty() && words.size() <= kBoxRow ? words : otherwise;
}

namespace {

// A stopped or aborted job whose message names a filter that failed: the
// verdict with that cause, or `v` as it is.
Verdict withFilterCause(Verdict v, const JobReport& job) {
    const bool over = job.state == IppState::JobStopped || job.state == IppState::JobAborted;
    // CUPS says "Filter failed", a filter often its own name and that it failed.
    std::string message = job.printerMessage;
    for (char& c : message) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool filterFailed = message.find("filter") != std::string::npos && message.find("fail") != std::string::npos;
    if (over && filterFailed) v.reason = PrintReason::FilterFailed;
    return v;
}

}  // namespace

std::vector<std::string> staleReasons(const PrinterReport& printer) {
    if (printer.state == IppState::Processing) return {};
    return printer.reasons;
}

PrinterReport liveReport(const PrinterReport& printer, std::vector<std::string>& stale) {
    std::erase_if(stale, [&](const std::string& reason) { return !has(printer.reasons, reason); });
    PrinterReport live = printer;
    std::erase_if(live.reasons, [&](const std::string& reason) { return has(stale, reason); });
    return live;
}
