// A printer port for tests: records the bytes of every channel operation of
// every run, and fails on demand with any printer failure at any operation.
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
    };

    // The attempt number `attempt` (1 = the first write since the capture was
    // made, failed attempts counted too) and the `times - 1` attempts after it
    // fail with `code`; `accepted` bytes of each failed attempt are recorded as
    // the printer had taken them before it failed.
    void failAt(int attempt, int code, int times = 1, std::size_t accepted = 0);
    // Opening a run fails with `code` the next `times` times.
    void failBegin(int code, int times = 1);

    void beginRun() override;
    void write(std::string_view bytes, PrintPart part) override;
    void endRun() noexcept override;

    // Everything every run received, in order.
    std::string bytes() const;
    std::vector<Run> runs;
    int attempts = 0;

private:
    struct Fault {
        int from = 0, until = 0, code = 0;
        std::size_t accepted = 0;
    };
    std::vector<Fault> faults_;
    int beginFailures_ = 0, beginCode_ = 0;
};
