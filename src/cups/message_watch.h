// Trouble CUPS tells of a job only in messages and in its tries. Its
// network backends try a printer that is switched off again and again,
// saying so only in the printer's message; a queue that retries the current
// job starts it anew at once, many times a second, and its message says why
// for a moment each time. Past the time an answer has, or after a few new
// starts, that is the run's trouble.
#pragma once

#include <string>

#include "cups_state.h"

class MessageWatch {
public:
    explicit MessageWatch(double answerSeconds) : answerSeconds_(answerSeconds) {}
    // What the look at the job says, beside its states; code 0 for nothing.
    Verdict verdict(const JobReport& job, const PrinterReport& printer);
    // A new job, or one tried again: nothing seen so far counts.
    void forget();

private:
    double answerSeconds_;
    double unreachableSince_ = 0;  // since when the printer's message says it cannot be reached
    int startedAt_ = 0, restarts_ = 0;
    std::string lastMessage_;
};
