// The job's messages and new starts, looked at look by look.
#include "message_watch.h"

#include "records.h"
#include "scheduler_line.h"

namespace {

constexpr int kMostRestarts = 3;

}  // namespace

Verdict MessageWatch::verdict(const JobReport& j, const PrinterReport& printer) {
    const bool processing = j.state == IppState::JobProcessing;
    // The job's own message wins; the printer's counts only while this job is processing, since
    // otherwise it may concern another job.
    const std::string& message = !j.printerMessage.empty() ? j.printerMessage : processing ? printer.message : "";
    // Looks that show starts 100, 100, 101, 102 and 103 count three restarts, and the last reaches
    // the limit.
    if (j.startedAt && startedAt_ && j.startedAt != startedAt_) ++restarts_;
    if (j.startedAt) startedAt_ = j.startedAt;
    // Kept because the look that reaches the limit may carry no message.
    if (!message.empty()) lastMessage_ = message;
    if (restarts_ >= kMostRestarts)
        return {ErrorCode::DeviceFault, messageWords(lastMessage_, PrintReason::KeepsFailing)};
    if (!processing || !saysUnreachable(message)) {
        // One look without the message starts the wait over.
        unreachableSince_ = 0;
        return {};
    }
    if (unreachableSince_ == 0) unreachableSince_ = schedulerClock();
    if (schedulerClock() - unreachableSince_ < answerSeconds_) return {};
    return {ErrorCode::DeviceTimeout, PrintReason::Unavailable};
}

void MessageWatch::forget() {
    unreachableSince_ = 0;
    startedAt_ = restarts_ = 0;
    lastMessage_.clear();
}
