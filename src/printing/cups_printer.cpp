// The CUPS port. Two connections to the scheduler: one streams the job's
// document, the other asks about the destination and the job, at the start
// of a run and then at most twice a second while bytes flow. A broken job
// (lost connection, a job stopped or cancelled) is dropped, and the
// operation that Retry repeats opens a new one.
#include "cups_printer.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "cups_state.h"
#include "records.h"
#include "rendered_text.h"

namespace {

constexpr double kCheckSeconds = 0.5;  // between looks at the printer's state
constexpr int kConnectMilliseconds = 5000;
constexpr double kStallSeconds = 10.0;             // a write without progress this long is a time-out
constexpr double kAnswerSeconds = 5.0;             // a request without an answer this long is a time-out
constexpr char kRawModel[] = "Local Raw Printer";  // what CUPS calls a queue without a driver
constexpr char kJobName[] = "ksm";

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A request the scheduler answered with an error: a destination that is not
// there answers as an unconnected printer does, anything else was refused.
int refusal() {
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return ErrorCode::DeviceTimeout;
    return ErrorCode::DeviceIo;
}

}  // namespace

struct CupsPrinter::Session {
    http_t* job = nullptr;     // streams the document
    http_t* status = nullptr;  // state requests
    cups_dest_t* dest = nullptr;
    std::string printerUri;
    int jobId = 0;
    bool documentOpen = false;
    bool runOpen = false;
    bool rendered = false;
    bool stalled = false;
    bool checkNow = true;
    double lastCheck = 0;

    ~Session() { close(); }

    static int onTimeout(http_t*, void* self) {
        static_cast<Session*>(self)->stalled = true;
        return 0;  // give up the write
    }

    http_t* connect() {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    kConnectMilliseconds, nullptr);
        if (!http) throw Failure(ErrorCode::DeviceTimeout);  // no scheduler
        return http;
    }

    // The connection for state requests. A scheduler that takes the request
    // and never answers is a time-out, not a program that waits for ever;
    // the connection is then dropped, so that the next look starts afresh.
    http_t* statusLine() {
        if (!status) {
            status = connect();
            httpSetTimeout(status, kAnswerSeconds, nullptr, nullptr);
        }
        return status;
    }

    int unanswered() {
        const bool timedOut = status && httpError(status) == ETIMEDOUT;
        if (status) httpClose(status);
        status = nullptr;
        return timedOut ? ErrorCode::DeviceTimeout : ErrorCode::DeviceIo;
    }

    void dropJob() {
        if (job) httpClose(job);
        job = nullptr;
        jobId = 0;
        documentOpen = false;
    }

    void close() {
        dropJob();
        if (status) httpClose(status);
        status = nullptr;
        if (dest) cupsFreeDests(1, dest);
        dest = nullptr;
        runOpen = false;
    }

    // The destination, once per run: no destination answers as time-out.
    void findDestination() {
        if (dest) return;
        dest = cupsGetNamedDest(statusLine(), nullptr, nullptr);
        if (!dest) {
            unanswered();
            throw Failure(ErrorCode::DeviceTimeout);
        }
        const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        char built[HTTP_MAX_URI];
        if (!uri) {
            httpAssembleURIf(HTTP_URI_CODING_ALL, built, sizeof built, "ipp", nullptr, "localhost", 0, "/printers/%s",
                             dest->name);
            uri = built;
        }
        printerUri = uri;
    }

    // The printer's state, and the job's while one is open; throws the
    // failure they show.
    void check() {
        static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs",
                                             "printer-make-and-model", "queued-job-count"};
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(std::size(wanted)), nullptr, wanted);
        ipp_t* response = cupsDoRequest(statusLine(), request, "/");
        if (!response) throw Failure(unanswered());
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            ippDelete(response);
            throw Failure(refusal());
        }
        PrinterReport report;
        int queued = 0;
        std::string model;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            const std::string name = ippGetName(a) ? ippGetName(a) : "";
            if (name == "printer-state") report.state = ippGetInteger(a, 0);
            if (name == "printer-is-accepting-jobs") report.accepting = ippGetBoolean(a, 0) != 0;
            if (name == "queued-job-count") queued = ippGetInteger(a, 0);
            if (name == "printer-make-and-model" && ippGetString(a, 0, nullptr)) model = ippGetString(a, 0, nullptr);
            if (name == "printer-state-reasons")
                for (int i = 0; i < ippGetCount(a); ++i)
                    if (const char* r = ippGetString(a, i, nullptr)) report.reasons.push_back(r);
        }
        ippDelete(response);
        report.jobsWaiting = queued > (jobId ? 1 : 0);  // our own job does not count
        if (!jobId) rendered = !model.empty() && model != kRawModel;
        lastCheck = now();
        if (int code = printerFailure(report)) throw Failure(code);
        if (jobId) checkJob();
    }

    void checkJob() {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
        ipp_t* response = cupsDoRequest(statusLine(), request, "/");
        if (!response) throw Failure(unanswered());  // the scheduler is gone or silent
        // A scheduler that keeps the job's state private tells nothing here.
        ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        const int jobState = state ? ippGetInteger(state, 0) : IppState::JobPending;
        ippDelete(response);
        if (int code = jobFailure(jobState)) {
            dropJob();
            throw Failure(code);
        }
    }

    void openJob() {
        findDestination();
        check();
        job = connect();
        httpSetTimeout(job, kStallSeconds, &Session::onTimeout, this);
        jobId = cupsCreateJob(job, dest->name, kJobName, 0, nullptr);
        if (jobId == 0) {
            const int code = refusal();
            dropJob();
            throw Failure(code);
        }
        const char* format = rendered ? CUPS_FORMAT_TEXT : CUPS_FORMAT_RAW;
        if (cupsStartDocument(job, dest->name, jobId, kJobName, format, 1) != HTTP_STATUS_CONTINUE) {
            cupsCancelJob2(statusLine(), dest->name, jobId, 0);
            dropJob();
            throw Failure(ErrorCode::DeviceIo);
        }
        documentOpen = true;
    }
};

CupsPrinter::CupsPrinter() : s_(std::make_unique<Session>()) {}
CupsPrinter::~CupsPrinter() = default;

void CupsPrinter::beginRun() {
    s_->close();
    s_->runOpen = true;
    try {
        s_->openJob();
    } catch (const Failure&) {
        s_->close();
        throw;
    }
}

void CupsPrinter::write(std::string_view bytes, PrintPart part) {
    Session& s = *s_;
    if (!s.runOpen) throw Failure(ErrorCode::DeviceIo);
    try {
        if (!s.documentOpen) {
            s.openJob();  // the run goes on in a new job after a broken one
        } else if (s.checkNow || now() - s.lastCheck >= kCheckSeconds) {
            s.check();
        }
        s.checkNow = false;
    } catch (const Failure&) {
        s.checkNow = true;  // Retry looks again at once
        throw;
    }
    const std::string data = s.rendered ? renderedText(bytes, part) : std::string(bytes);
    if (data.empty()) return;
    s.stalled = false;
    if (cupsWriteRequestData(s.job, data.data(), data.size()) != HTTP_STATUS_CONTINUE) {
        const int code = s.stalled ? ErrorCode::DeviceTimeout : ErrorCode::DeviceIo;
        s.dropJob();
        s.checkNow = true;
        throw Failure(code);
    }
}

void CupsPrinter::endRun() noexcept {
    Session& s = *s_;
    if (s.documentOpen) cupsFinishDocument(s.job, s.dest->name);
    s.close();
}
