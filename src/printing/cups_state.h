// The four printer failures read from what the scheduler says about the
// destination and the job.
#pragma once

#include <string>
#include <vector>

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
    // An idle printer still holds jobs that have not completed (a job held
    // for retry after a failure).
    bool jobsWaiting = false;
};

// 0 when the destination can print, else the failure code: out of paper
// for media-empty or media-needed, time-out for offline, device fault for
// any other error or a stopped queue, device I/O error for a queue that
// refuses jobs. The scheduler keeps the reasons a failed job's backend set
// until the next job runs; on an idle queue with no job waiting they are
// stale and count for nothing.
int printerFailure(const PrinterReport& report);

// 0 while the job can still take its bytes, device fault once the scheduler
// stopped, cancelled or aborted it.
int jobFailure(int jobState);
