// The CUPS port. Two lines to the scheduler: one streams the job's document,
// the other asks about the destination and the job, at the start of a run,
// twice a second while bytes flow, and once the document is complete at
// once and then ever less often, so that the run learns its end as soon as
// the scheduler knows it. Every request has one deadline, counted from the
// last progress on its line's connection; a line that misses it is shut and
// the failure is a time-out. The run keeps every byte its job was given, so
// that a job the scheduler lost is printed anew, whole, into a new one.
#include "cups_printer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "cups_cancels.h"
#include "cups_requests.h"
#include "cups_state.h"
#include "job_stream.h"
#include "message_watch.h"
#include "records.h"
#include "rendered_text.h"
#include "scheduler_line.h"

namespace {

constexpr double kLookSeconds = 0.5;          // between looks at the job and the printer
constexpr double kFirstEndLook = 0.002;       // after the look at once, the first gap once the document is complete
constexpr double kAnswerSeconds = 5.0;        // a request without progress this long is a time-out
constexpr double kSettleSeconds = 0.02;       // a quick answer is waited for without a tick
constexpr double kPrintedWaitSeconds = 0.04;  // printed() waits this long for news, well within a tick
constexpr int kMostQueuedWrites = 16;         // buffers handed on ahead of the scheduler
constexpr std::size_t kBuffer = 64 * 1024;    // bytes gathered before they go to the job's line
constexpr double kCheckSeconds = 0.01;        // between looks at the job's line while bytes are gathered

}  // namespace

struct CupsPrinter::Session {
    std::function<bool()> pause;
    std::unique_ptr<SchedulerLine> status, job;
    JobCancels cancels;
    std::shared_ptr<Stream> stream;
    std::shared_ptr<Look> look;  // out while the status line works on it
    double nextLook = 0;         // when the next look is due
    bool endSeen = false;        // the scheduler has the whole document
    double endGap = 0;           // the gap after the last look since then
    bool runOpen = false;
    bool finishing = false;        // the document is complete
    bool done = false;             // the job is printed
    bool lost = false;             // the job cannot print the run: Retry makes a new one
    int heldState = 0;             // the job state Retry answers (held or stopped)
    bool processingFault = false;  // a printer fault seen once while the job was processing
    bool judgedClear = false;      // the last look judged found the job in no trouble
    MessageWatch messages{kAnswerSeconds};
    // Reasons the printer kept from jobs that are over; restale: taken
    // afresh at the next look (after a Retry).
    std::vector<std::string> stale;
    bool restale = false;
    std::string name, uri;
    bool rendered = false;
    JobOptions options;
    std::string sent;      // every byte the job was given
    std::string pending;   // the end of it, not yet on the job's line
    double nextCheck = 0;  // when write() next looks at the lines
    std::string problem, problemInFull;
    PrintTrouble trouble = PrintTrouble::ByCode;

    ~Session() { close(); }

    SchedulerLine& statusLine() {
        if (!status) status = std::make_unique<SchedulerLine>();
        return *status;
    }

    [[noreturn]] void fail(int code, std::string why, std::string sentence = {},
                           PrintTrouble kind = PrintTrouble::ByCode) {
        problem = std::move(why);
        problemInFull = std::move(sentence);
        trouble = kind;
        throw Failure(code);
    }
    [[noreturn]] void fail(const Verdict& v) { fail(v.code, v.reason, {}, v.trouble); }

    // A line past its deadline is shut; the failure is a time-out.
    void checkDeadline(std::unique_ptr<SchedulerLine>& line) {
        if (!line || line->stalledFor() <= kAnswerSeconds) return;
        line->abandon();
        line.reset();
        if (&line == &job) lost = true;
        if (&line == &status) look.reset();
        fail(ErrorCode::DeviceTimeout, PrintReason::NoAnswer);
    }

    // The screen lives a moment; Esc meanwhile stops the run.
    void breathe() {
        if (pause()) throw PrintStopped{};
    }

    // Waits, with the screen alive, until the line has done all it was given.
    void await(std::unique_ptr<SchedulerLine>& line) {
        while (!line->settle(kSettleSeconds)) {
            checkDeadline(line);
            breathe();
        }
    }

    int jobId() const { return stream ? stream->jobId.load() : 0; }

    void dropJob() {
        if (job) job->abandon();
        job.reset();
        stream.reset();
        pending.clear();
        finishing = false;
        done = false;
        endSeen = false;
        endGap = 0;
    }

    void close() {
        dropJob();
        if (status && status->waiting() > 0) status->abandon();  // a silent server keeps nothing of ours
        status.reset();
        look.reset();
        runOpen = false;
    }

    // The destination and its queue, then a new job with its document open.
    void openJob() {
        auto found = std::make_shared<Found>();
        statusLine().post([found](http_t* http) { findDestination(http, *found); });
        await(status);
        if (found->code) fail(found->code, found->why, found->inFull);
        if (Verdict v = queueVerdict(found->printer); v.code) fail(v);
        name = found->name;
        uri = found->uri;
        rendered = found->rendered;
        options = runJobOptions(found->options, rendered);
        stale = staleReasons(found->printer);

        dropJob();
        job = std::make_unique<SchedulerLine>();
        stream = std::make_shared<Stream>();
        job->post(createJobTask(stream, name, rendered, options));
        await(job);
        if (int code = stream->broken) {
            const int id = jobId();
            dropJob();
            if (id) cancelJob(id);
            lost = true;
            if (code == ErrorCode::DeviceTimeout) fail(code, PrintReason::NoServer);
            fail(code, PrintReason::Refused, {}, PrintTrouble::Refused);
        }
        lost = false;
        heldState = 0;
        processingFault = false;
        messages.forget();
        nextLook = 0;
        nextCheck = 0;
    }

    void cancelJob(int id) { cancels.send(uri, id); }

    // A line a little behind is waited for without a tick, and only until it
    // has room: a tick's pause, or a wait for the line to run dry, each time
    // the queue fills would hold a busy scheduler back.
    void awaitRoom() {
        while (!job->settle(kSettleSeconds, kMostQueuedWrites)) {
            checkDeadline(job);
            breathe();
        }
    }

    void postWrite(std::string data) { job->post(writeTask(stream, std::move(data))); }

    // Operations are gathered into whole buffers for the line: a task, a
    // wake-up and a look for each printed line would cost more than the
    // scheduler's own work. The operation's bytes count as given only once
    // the buffer before them has room on the line, so that a failure while
    // waiting leaves them out.
    void gather(std::string data) {
        if (pending.size() + data.size() > kBuffer) {
            awaitRoom();
            postWrite(std::move(pending));
            pending.clear();
        }
        sent += data;
        pending += data;
    }

    void finish() {
        finishing = true;
        if (!pending.empty()) postWrite(std::move(pending));  // one buffer past the bound, never waited for
        pending.clear();
        job->post(finishTask(stream, name));
    }

    // The stream and the looks, without waiting: throws what they show.
    // Returns whether the job is printed.
    bool check(bool sending) {
        if (!stream) fail(ErrorCode::DeviceIo, PrintReason::Lost);
        if (stream->broken) {
            lost = true;
            fail(stream->broken, PrintReason::Lost);
        }
        checkDeadline(job);
        checkDeadline(status);
        bool printed = false;
        if (look && status->waiting() == 0) {
            const std::shared_ptr<Look> seen = std::move(look);
            if (seen->code) {
                status.reset();  // a line that failed starts afresh
                // A queue that is gone took its jobs with it.
                if (seen->why == PrintReason::NoSuchPrinter) {
                    lost = true;
                    fail(seen->code, seen->why,
                         "the printer queue '" + name + "' is gone (lpstat -p lists the queues)");
                }
                fail(seen->code, seen->why);
            }
            printed = judge(*seen, sending);
        }
        if (stream->finished && !endSeen) {
            endSeen = true;
            nextLook = 0;
        }
        if (!look && !printed && schedulerClock() >= nextLook) {
            nextLook = schedulerClock() + lookGap();
            look = std::make_shared<Look>();
            statusLine().post([l = look, uri = uri, id = jobId()](http_t* http) { lookAt(http, uri, id, *l); });
        }
        return printed;
    }

    // Once the scheduler has the whole document the job may end any moment:
    // looked at at once, then after 2, 3, 4.5 ... ms (each gap half as long
    // again as the one before), at most the usual gap.
    double lookGap() {
        if (!endSeen) return kLookSeconds;
        endGap = endGap == 0 ? kFirstEndLook : std::min(1.5 * endGap, kLookSeconds);
        return endGap;
    }

    // Waits at most `seconds` for news: a look or the document's end
    // answered, or the next look due.
    void awaitNews(double seconds) {
        const double untilLook = std::max(0.001, nextLook - schedulerClock());
        const double wait = std::min(seconds, untilLook);
        if (look && status)
            status->settle(wait);
        else if (job && job->waiting() > 0 && !(stream && stream->finished))
            job->settle(wait);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    bool judge(const Look& seen, bool sending) {
        if (restale && seen.printer.state != IppState::Processing) stale = staleReasons(seen.printer);
        restale = false;
        const PrinterReport printer = liveReport(seen.printer, stale);
        Verdict v = jobVerdict(seen.job, printer, sending);
        if (!v.code && !v.printed)
            if (Verdict told = messages.verdict(seen.job, printer); told.code) v = told;
        // A reason the printer kept from an earlier job may stand for a
        // moment after this one began: a fault counts once seen twice.
        const bool processing = seen.job.state == IppState::JobProcessing;
        if (processing && v.code && !processingFault) {
            processingFault = true;
            return false;
        }
        processingFault = processing && v.code;
        judgedClear = !v.code;
        if (!v.code) return done = v.printed && stream->finished;
        heldState = seen.job.state;
        if (v.lost) {
            lost = true;
            if (job) job->abandon();
            job.reset();
        }
        fail(v);
    }

    // Retry after a lost job: the old one, if its document was complete and
    // the scheduler still has it whole (only its answer went missing), is
    // watched again; otherwise it is cancelled and the run goes into a new
    // job from its first byte.
    void renew() {
        const int oldId = jobId();
        const bool wasFinishing = finishing;
        if (oldId && wasFinishing && stillWhole(oldId)) {
            watchWhole(oldId);
            return;
        }
        if (oldId) cancelJob(oldId);
        openJob();
        for (std::size_t at = 0; at < sent.size(); at += kBuffer) {
            awaitRoom();
            postWrite(sent.substr(at, kBuffer));
        }
        if (wasFinishing) finish();
    }

    // The run waits for job `id`, which has all of it; its line, if any, is
    // done with, and what that line's last task says is past.
    void watchWhole(int id) {
        if (job) job->abandon();
        job.reset();
        stream = std::make_shared<Stream>();
        stream->jobId = id;
        stream->finished = true;
        finishing = true;
        lost = false;
        endSeen = false;
        endGap = 0;
    }

    bool stillWhole(int id) {
        auto seen = std::make_shared<Look>();
        statusLine().post([seen, uri = uri, id](http_t* http) { lookAt(http, uri, id, *seen); });
        await(status);
        if (seen->code) fail(seen->code, seen->why);
        const JobReport& j = seen->job;
        const bool incoming = std::find(j.reasons.begin(), j.reasons.end(), "job-incoming") != j.reasons.end();
        return j.found && !incoming && j.state != IppState::JobCanceled && j.state != IppState::JobAborted;
    }
};

CupsPrinter::CupsPrinter(std::function<bool()> pause) : s_(std::make_unique<Session>()) {
    s_->pause = std::move(pause);
}

CupsPrinter::~CupsPrinter() {
    s_->cancels.unconfirmed(kAnswerSeconds);
    s_.reset();
    // A document left to finish after the run ended gets the time a request
    // has; no line outlives the port.
    finishSchedulerLines(kAnswerSeconds);
}

void CupsPrinter::beginRun() {
    s_->close();
    s_->sent.clear();
    s_->problem.clear();
    s_->trouble = PrintTrouble::ByCode;
    s_->runOpen = true;
    s_->openJob();
}

void CupsPrinter::write(std::string_view bytes, PrintPart part) {
    Session& s = *s_;
    if (!s.runOpen) throw Failure(ErrorCode::DeviceIo);
    if (s.lost || !s.job) s.renew();
    // A look at the lines takes a lock and a system call: once in a while,
    // and before each buffer goes, rather than once a line.
    if (const double now = schedulerClock(); now >= s.nextCheck || s.pending.size() + bytes.size() > kBuffer) {
        s.check(true);
        s.nextCheck = now + kCheckSeconds;
    }
    std::string data = s.rendered ? renderedText(bytes, part) : std::string(bytes);
    if (data.empty()) return;
    s.gather(std::move(data));
}

bool CupsPrinter::printed() {
    Session& s = *s_;
    if (!s.runOpen || s.done) return true;
    if (s.lost || !s.stream) s.renew();
    if (!s.finishing) s.finish();
    // A quick end is seen in this call, not a tick later.
    const double until = schedulerClock() + kPrintedWaitSeconds;
    for (;;) {
        if (s.check(false)) return true;
        const double left = until - schedulerClock();
        if (left <= 0) return false;
        s.awaitNews(left);
    }
}

bool CupsPrinter::cleared() {
    Session& s = *s_;
    if (!s.runOpen || !s.finishing || s.lost || !s.stream) return false;
    try {
        s.judgedClear = false;
        return s.check(false) || s.judgedClear;
    } catch (const Failure&) {
        return false;  // still in trouble (or in other trouble): the box says so
    }
}

std::vector<int> CupsPrinter::uncancelled() { return s_->cancels.unconfirmed(kAnswerSeconds); }

void CupsPrinter::retry() {
    Session& s = *s_;
    if (!s.runOpen) return;
    if (s.lost || !s.stream) {
        s.renew();
    } else if (const int id = s.jobId();
               id && (s.heldState == IppState::JobHeld || s.heldState == IppState::JobStopped)) {
        // A held job is let go at once; a stopped one starts again.
        auto answer = std::make_shared<Answer>();
        const ipp_op_t op = s.heldState == IppState::JobHeld ? IPP_OP_RELEASE_JOB : IPP_OP_RESTART_JOB;
        s.statusLine().post([answer, op, uri = s.uri, id](http_t* http) { tellJob(http, op, uri, id, *answer); });
        s.await(s.status);
        if (answer->code) s.fail(answer->code, answer->why);
    }
    s.heldState = 0;
    s.processingFault = false;
    s.messages.forget();
    s.restale = true;
    s.look.reset();
    s.status.reset();  // a look begun before the retry tells of the past
    s.nextLook = 0;
}

void CupsPrinter::cancelRun() noexcept {
    Session& s = *s_;
    if (const int id = s.jobId()) {
        s.cancelJob(id);
    } else if (s.job && s.stream && s.job->waiting() > 0) {
        // Esc while the scheduler is still making the job: it is cancelled
        // once it is made, rather than left without its document at the
        // scheduler. The line is let go, not abandoned.
        s.job->post(cancelOnceMadeTask(s.stream, s.uri));
        s.job.reset();
    }
    s.close();
}

void CupsPrinter::endRun() noexcept {
    Session& s = *s_;
    if (s.job && s.stream && !s.finishing && !s.stream->broken) s.finish();
    s.job.reset();  // its thread finishes the document and goes
    s.close();
}

std::string CupsPrinter::problem() const { return s_->problem; }

std::string CupsPrinter::problemInFull() const { return s_->problemInFull; }

PrintTrouble CupsPrinter::trouble() const { return s_->trouble; }

int CupsPrinter::jobId() const { return s_->jobId(); }
