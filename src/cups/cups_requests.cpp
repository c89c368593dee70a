// IPP requests on one connection and what their responses say.
#include "cups_requests.h"

#include <cstdlib>
#include <vector>

#include "records.h"

namespace {

constexpr char kRawModel[] = "Local Raw Printer";  // what CUPS calls a queue without a driver

// A missing attribute gives an empty list, so callers can pass on what ippFindAttribute returns
// without a test. The values keep their order.
std::vector<std::string> stringsOf(ipp_attribute_t* a) {
    std::vector<std::string> values;
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* v = ippGetString(a, i, nullptr)) values.emplace_back(v);
    return values;
}

// Takes the first value only; a missing attribute and an empty text both come back as "".
std::string textOf(ipp_attribute_t* a) {
    const char* text = a ? ippGetString(a, 0, nullptr) : nullptr;
    return text ? text : "";
}

// The response, or nullptr with the failure noted.
ipp_t* ask(http_t* http, ipp_t* request, Answer& answer) {
    if (!http) {
        // cupsDoRequest frees the request it is given; nothing is sent here, so it has to be freed
        // by hand.
        ippDelete(request);
        answer.fail(ErrorCode::DeviceTimeout, PrintReason::NoServer);
        return nullptr;
    }
    ipp_t* response = cupsDoRequest(http, request, "/");
    // Only a missing response is a failure at this point. An IPP error status still brings a
    // response, so the caller reads cupsLastError for it and then frees the response.
    if (!response) answer.fail(ErrorCode::DeviceIo, PrintReason::NoAnswer);
    return response;
}

// Names a job by its queue's URI plus its number; a `jobId` of 0 leaves the number out, for
// requests about the queue itself. The caller owns the result until it goes to ask().
ipp_t* request(ipp_op_t op, const std::string& uri, int jobId) {
    ipp_t* r = ippNewRequest(op);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    if (jobId) ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return r;
}

// Fills `report` only when the scheduler answers with success; on a failure `answer` carries the
// code and `report` keeps what it held.
void askPrinter(http_t* http, const std::string& uri, Answer& answer, PrinterReport& report, std::string* model) {
    static const char* const wanted[] = {"printer-state",          "printer-state-reasons", "printer-is-accepting-jobs",
                                         "printer-make-and-model", "printer-state-message", "member-uris"};
    ipp_t* r = request(IPP_OP_GET_PRINTER_ATTRIBUTES, uri, 0);
    ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(std::size(wanted)),
                  nullptr, wanted);
    ipp_t* response = ask(http, r, answer);
    if (!response) return;
    // cupsLastError speaks of this thread's latest request, so it is read before anything else is
    // asked.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        // Success codes up to "conflicting" count as an answer, even if the scheduler ignored some
        // attributes.
        answer.fail(ErrorCode::DeviceTimeout, PrintReason::NoSuchPrinter);  // the queue is gone
    } else if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        answer.fail(ErrorCode::DeviceIo, PrintReason::Refused);
    } else {
        // State and accepting keep their earlier values when the attribute is absent; the lists
        // and texts below become empty instead.
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            report.state = ippGetInteger(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            report.accepting = ippGetBoolean(a, 0) != 0;
        report.reasons = stringsOf(ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD));
        report.message = textOf(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT));
        report.members = stringsOf(ippFindAttribute(response, "member-uris", IPP_TAG_URI));
        if (model) *model = textOf(ippFindAttribute(response, "printer-make-and-model", IPP_TAG_TEXT));
    }
    ippDelete(response);
}

// A class's state is that of its members (classReport); a member that does
// not answer is left out. `model` becomes the first member's: a class has
// no driver of its own, and its members are meant to be alike.
void askMembers(http_t* http, PrinterReport& report, const JobReport* job, std::string* model = nullptr) {
    // Bounds the round trips one look can cost: of a class with 20 members the first 16 are asked.
    constexpr std::size_t kMostMembers = 16;
    // A plain queue lists no members, and its report stays as it is.
    if (report.members.empty()) return;
    std::vector<PrinterReport> members;
    for (std::size_t i = 0; i < report.members.size() && i < kMostMembers; ++i) {
        // Each member gets an answer of its own, so one that fails does not fail the whole look.
        Answer answer;
        PrinterReport member;
        std::string memberModel;
        askPrinter(http, report.members[i], answer, member, model ? &memberModel : nullptr);
        if (answer.code) continue;
        // The first member that answered: if the first is silent, the second gives the model. If
        // none answers, `model` keeps the class's own.
        if (model && members.empty()) *model = memberModel;
        members.push_back(std::move(member));
    }
    report = classReport(report, members, job);
}

}  // namespace

void findDestination(http_t* http, Found& found) {
    if (!http) return found.fail(ErrorCode::DeviceTimeout, PrintReason::NoServer);
    // Without a name libcups picks the default. A null result can mean no default, an unknown name
    // or no answer, which the tests below tell apart.
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest) {
        const bool silent = httpError(http) != 0 || cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        // libcups takes LPDEST before PRINTER.
        const char* variable = std::getenv("LPDEST") ? "LPDEST" : std::getenv("PRINTER") ? "PRINTER" : nullptr;
        // Silence is tested first: without an answer, nothing can be said about the name in the
        // variable.
        if (silent) return found.fail(ErrorCode::DeviceTimeout, PrintReason::NoAnswer);
        if (!variable) return found.fail(ErrorCode::DeviceTimeout, PrintReason::NoDefault);
        return found.fail(ErrorCode::DeviceTimeout, PrintReason::NoSuchPrinter,
                          std::string("there is no printer queue named '") + std::getenv(variable) + "' (" + variable +
                              "; lpstat -p lists the queues)");
    }
    // Name and options are copied, because `dest` is freed below.
    found.name = dest->name;
    for (int i = 0; i < dest->num_options; ++i)
        found.options.emplace_back(dest->options[i].name, dest->options[i].value);
    if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) {
        found.uri = uri;
    } else {
        char built[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, built, sizeof built, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         dest->name);
        found.uri = built;
    }
    cupsFreeDests(1, dest);
    std::string model;
    // `found` is itself the Answer, so a failure here becomes the result of the whole search.
    askPrinter(http, found.uri, found, found.printer, &model);
    if (!found.code) askMembers(http, found.printer, nullptr, &model);
    // No model, or the raw one, means the bytes go as they are; any other model means a driver
    // renders text. A failed request leaves the model empty, hence false.
    found.rendered = !model.empty() && model != kRawModel;
}

void lookAt(http_t* http, const std::string& uri, int jobId, Look& look) {
    askPrinter(http, uri, look, look.printer, nullptr);
    if (look.code) return;
    // Without a job, a class is judged by its members alone.
    if (!jobId) return askMembers(http, look.printer, nullptr);
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-reasons",
                                         "job-printer-state-message", "time-at-processing"};
    ipp_t* r = request(IPP_OP_GET_JOB_ATTRIBUTES, uri, jobId);
    ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(std::size(wanted)),
                  nullptr, wanted);
    ipp_t* response = ask(http, r, look);
    if (!response) return;
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        // Not a failed request: `code` stays 0, and jobVerdict turns the missing job into a lost
        // one.
        look.job.found = false;
    } else if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
        look.job.state = ippGetInteger(state, 0);
        look.job.reasons = stringsOf(ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD));
        look.job.printerReasons = stringsOf(ippFindAttribute(response, "job-printer-state-reasons", IPP_TAG_KEYWORD));
        look.job.printerMessage = textOf(ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT));
        if (ipp_attribute_t* at = ippFindAttribute(response, "time-at-processing", IPP_TAG_INTEGER))
            look.job.startedAt = ippGetInteger(at, 0);
    }  // a scheduler that keeps the job's state private tells nothing
    ippDelete(response);
    // A queue deleted since the printer was asked took its jobs with it: the
    // job's end then says less than the queue's, asked again.
    const JobReport& job = look.job;
    // If the queue is gone, this second request sets the failure code, which then outweighs the
    // job's state.
    if (!look.code && (!job.found || job.state == IppState::JobCanceled || job.state == IppState::JobAborted))
        askPrinter(http, uri, look, look.printer, nullptr);
    // Comes last, since asking the printer again overwrites the report merged from the members.
    // The job is passed because, while it prints, its own reasons stand for the class.
    if (!look.code) askMembers(http, look.printer, &look.job);
}

// The response's status is not looked at: an operation the scheduler turns down still leaves
// `answer.code` as it was. Only a missing connection or response is noted.
void tellJob(http_t* http, ipp_op_t op, const std::string& uri, int jobId, Answer& answer) {
    if (ipp_t* response = ask(http, request(op, uri, jobId), answer)) ippDelete(response);
}
