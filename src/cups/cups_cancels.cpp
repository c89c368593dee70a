// Cancels on lines of their own, confirmed by the scheduler's answer.
#include "cups_cancels.h"

#include <algorithm>

#include "cups_requests.h"
#include "records.h"
#include "scheduler_line.h"

struct JobCancels::Sent {
    SchedulerLine line;
    std::shared_ptr<Answer> answer = std::make_shared<Answer>();
    int jobId = 0;
    double at = schedulerClock();
};

JobCancels::JobCancels() = default;
JobCancels::~JobCancels() = default;

void JobCancels::send(const std::string& uri, int jobId) {
    // Those answered are done with.
    std::erase_if(sent_, [](const auto& s) { return s->line.waiting() == 0 && s->answer->code == 0; });
    auto s = std::make_unique<Sent>();
    s->jobId = jobId;
    s->line.post([answer = s->answer, uri, jobId](http_t* http) {
        tellJob(http, IPP_OP_CANCEL_JOB, uri, jobId, *answer);
        // A job already over or gone cannot print any more; any other
        // refusal leaves it to print.
        const ipp_status_t status = cupsLastError();
        if (!answer->code && status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_POSSIBLE &&
            status != IPP_STATUS_ERROR_NOT_FOUND)
            answer->fail(ErrorCode::DeviceIo, PrintReason::Refused);
    });
    sent_.push_back(std::move(s));
}

std::vector<int> JobCancels::unconfirmed(double seconds) {
    std::vector<int> ids;
    for (const auto& s : sent_) {
        s->line.settle(std::max(0.0, s->at + seconds - schedulerClock()));
        const bool answered = s->line.waiting() == 0 && s->answer->code == 0;
        if (!answered && std::find(ids.begin(), ids.end(), s->jobId) == ids.end()) ids.push_back(s->jobId);
        if (!answered) s->line.abandon();
    }
    sent_.clear();
    return ids;
}
