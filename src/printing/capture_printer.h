// A printer port for tests: records the bytes of every channel operation of
// every run, and fails on demand with any printer failure at any operation,
// or after the last one while the run waits to be printed.
#pragma once

#include <string>
#include <vector>

#include "printer_port.h"

class CapturePrinter : public PrinterPort {
public:
    struct Operation {
        std::string bytes;
        PrintPart part = PrintPart::Text;
    };
    struct Run {
        std::vector<Operation> operations;
        bool ended = false;
        bool cancelled = false;  // Esc while it waited to be printed
        bool printed = false;    // the port said so
    };

    // The attempt number `attempt` (1 = the first write since the capture was
    // made, failed attempts counted too) and the `times - 1` attempts after it
    // fail with `code`; `accepted` bytes of each failed attempt are recorded as
    // the printer had taken them before it failed.
    void failAt(int attempt, int code, int times = 1, std::size_t accepted = 0);
    // Opening a run fails with `code` the next `times` times.
    void failBegin(int code, int times = 1);
    // After its last operation a run is still on its way for `looks` looks,
    // then fails with `code` (0: none) at each look until it is retried
    // `retries` times, as a held job does until it is released.
    void holdAtEnd(int looks, int code = 0, int retries = 1, std::string why = {});

    void beginRun() override;
    void write(std::string_view bytes, PrintPart part) override;
    bool printed() override;
    void retry() override;
    void cancelRun() noexcept override;
    void endRun() noexcept override;
    std::string problem() const override { return why.empty() ? problem_ : why; }

    // Everything every run received, in order.
    std::string bytes() const;
    std::vector<Run> runs;
    int attempts = 0;
    int looks = 0;    // printed() calls
    int retried = 0;  // retry() calls
    std::string why;  // the reason every failure gives, when set

private:
    struct Fault {
        int from = 0, until = 0, code = 0;
        std::size_t accepted = 0;
    };
    std::vector<Fault> faults_;
    int beginFailures_ = 0, beginCode_ = 0;
    int pendingLooks_ = 0, endCode_ = 0, endRetries_ = 0;
    bool endFailed_ = false;
    std::string endWhy_, problem_;
};
