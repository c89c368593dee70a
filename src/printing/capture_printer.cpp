// The capture port: bytes per operation, faults on demand.
#include "capture_printer.h"

#include "ksm.h"

// Records what each run is sent and plays out faults that were set beforehand. beginRun opens a
// record, write adds operations to the newest one, and printed counts down the pending looks
// before it fails or reports success; both refuse a run once endRun has marked it ended. The
// attempt number and the countdowns belong to the port, not to a run, so they carry over into the
// next one.
void CapturePrinter::failAt(int attempt, int code, int times, std::size_t accepted) {
    faults_.push_back({attempt, attempt + times, code, accepted});
}

void CapturePrinter::failBegin(int code, int times) {
    beginCode_ = code;
    beginFailures_ = times;
}

void CapturePrinter::holdAtEnd(int pending, int code, int retries, std::string why) {
    pendingLooks_ = pending;
    endCode_ = code;
    endRetries_ = code ? retries : 0;
    endWhy_ = std::move(why);
}

void CapturePrinter::beginRun() {
    if (beginFailures_ > 0) {
        --beginFailures_;
        throw Failure(beginCode_);
    }
    runs.push_back({});
}

void CapturePrinter::write(std::string_view bytes, PrintPart part) {
    if (runs.empty() || runs.back().ended) throw Failure(ErrorCode::DeviceIo);  // no run open
    const int attempt = ++attempts;
    for (const Fault& f : faults_) {
        // The range is half open: failAt(3, code, 2) stores 3 and 5, so attempts 3 and 4 fail and
        // 5 goes through.
        if (attempt >= f.from && attempt < f.until) {
            if (f.accepted > 0) runs.back().operations.push_back({std::string(bytes.substr(0, f.accepted)), part});
            throw Failure(f.code);
        }
    }
    runs.back().operations.push_back({std::string(bytes), part});
}

bool CapturePrinter::printed() {
    if (runs.empty() || runs.back().ended) throw Failure(ErrorCode::DeviceIo);
    ++looks;
    if (pendingLooks_ > 0) {
        --pendingLooks_;
        return false;
    }
    if (endRetries_ > 0) {
        problem_ = endWhy_;
        endFailed_ = true;
        throw Failure(endCode_);
    }
    runs.back().printed = true;
    return true;
}

void CapturePrinter::retry() {
    ++retried;
    problem_.clear();
    // Only a failure thrown by printed() uses up a retry.
    if (endFailed_) --endRetries_;
    endFailed_ = false;
}

void CapturePrinter::cancelRun() noexcept {
    if (!runs.empty()) runs.back().cancelled = true;
}

void CapturePrinter::endRun() noexcept {
    if (!runs.empty()) runs.back().ended = true;
}

std::string CapturePrinter::bytes() const {
    std::string all;
    for (const Run& run : runs)
        for (const Operation& op : run.operations) all += op.bytes;
    return all;
}
