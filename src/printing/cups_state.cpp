// Printer and job states to failure codes.
#include "cups_state.h"

#include <initializer_list>
#include <string_view>

#include "records.h"

namespace {

// The keyword with one of the suffixes ("" for the keyword alone).
bool isOneOf(std::string_view reason, std::string_view keyword, std::initializer_list<std::string_view> suffixes) {
    // What follows the keyword must equal a suffix exactly, so "media-empty-warning" does not
    // match "media-empty" with "" and "-error".
    if (!reason.starts_with(keyword)) return false;
    for (std::string_view suffix : suffixes)
        if (reason.substr(keyword.size()) == suffix) return true;
    return false;
}

}  // namespace

int printerFailure(const PrinterReport& r) {
    // Staleness only empties the reasons; an idle queue that refuses jobs still gets past them to
    // DeviceIo.
    const bool stale = r.state == IppState::Idle && !r.jobsWaiting;
    bool paper = false, offline = false, error = false;
    // The order of tests matters: "offline-error" must be caught as offline before the general
    // "-error" test makes it a fault.
    for (const std::string& reason : stale ? std::vector<std::string>{} : r.reasons) {
        if (isOneOf(reason, "media-empty", {"", "-error"}) || isOneOf(reason, "media-needed", {"", "-error"}))
            paper = true;
        else if (isOneOf(reason, "offline", {"", "-report", "-warning", "-error"}))
            offline = true;
        else if (reason.ends_with("-error"))
            error = true;
    }
    // Rank decides, not list order: "offline" followed by "media-empty" gives OutOfPaper.
    if (paper) return ErrorCode::OutOfPaper;
    if (offline) return ErrorCode::DeviceTimeout;
    if (error || r.state == IppState::Stopped) return ErrorCode::DeviceFault;
    if (!r.accepting) return ErrorCode::DeviceIo;
    return 0;
}

int jobFailure(int jobState) {
    // A non-zero result makes checkJob drop the job, so the next write opens a new one.
    if (jobState == IppState::JobStopped || jobState == IppState::JobCanceled || jobState == IppState::JobAborted)
        return ErrorCode::DeviceFault;
    return 0;
}
