// The tasks of the job's line.
#include "job_stream.h"

#include <vector>

#include "cups_requests.h"
#include "records.h"

namespace {

constexpr char kJobName[] = "ksm";

}  // namespace

// Must run ahead of the write and finish tasks, which depend on what it leaves in the Stream. A
// failure here sets broken, and each later write and the finish then do nothing.
SchedulerLine::Task createJobTask(std::shared_ptr<Stream> stream, std::string name, bool rendered, JobOptions options) {
    return [s = std::move(stream), name = std::move(name), rendered, options = std::move(options)](http_t* http) {
        if (!http) return s->broken.store(ErrorCode::DeviceTimeout);
        std::vector<cups_option_t> given;
        // These pointers borrow from the options the closure owns, so they hold for the whole
        // cupsCreateJob call.
        for (const auto& [option, value] : options)
            given.push_back({const_cast<char*>(option.c_str()), const_cast<char*>(value.c_str())});
        const int id = cupsCreateJob(http, name.c_str(), kJobName, static_cast<int>(given.size()), given.data());
        if (id == 0) return s->broken.store(ErrorCode::DeviceIo);
        // Stored before the document opens, so that a job whose cupsStartDocument fails can still
        // be cancelled by its id.
        s->jobId = id;
        const char* format = rendered ? CUPS_FORMAT_TEXT : CUPS_FORMAT_RAW;
        if (cupsStartDocument(http, name.c_str(), id, kJobName, format, 1) != HTTP_STATUS_CONTINUE)
            s->broken.store(ErrorCode::DeviceIo);
    };
}

SchedulerLine::Task writeTask(std::shared_ptr<Stream> stream, std::string data) {
    return [s = std::move(stream), data = std::move(data)](http_t* http) {
        if (s->broken || !http) return;
        if (cupsWriteRequestData(http, data.data(), data.size()) != HTTP_STATUS_CONTINUE)
            s->broken.store(ErrorCode::DeviceIo);
    };
}

SchedulerLine::Task finishTask(std::shared_ptr<Stream> stream, std::string name) {
    return [s = std::move(stream), name = std::move(name)](http_t* http) {
        if (s->broken || !http) return;
        cupsFinishDocument(http, name.c_str());
        // Statuses 0 to 2 count as success, substituted or conflicting attributes included.
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) s->broken.store(ErrorCode::DeviceIo);
        // Set on failure too, and after broken, so whoever sees finished also sees the failure.
        s->finished = true;
    };
}

// Run behind createJobTask, it finds the id settled; 0 then means there is no job to cancel.
SchedulerLine::Task cancelOnceMadeTask(std::shared_ptr<Stream> stream, std::string uri) {
    return [s = std::move(stream), uri = std::move(uri)](http_t*) {
        const int id = s->jobId;
        if (!id) return;
        SchedulerLine cancel;  // let go at once, joined before the program ends
        cancel.post([uri, id](http_t* http) {
            Answer answer;
            tellJob(http, IPP_OP_CANCEL_JOB, uri, id, answer);
        });
    };
}
