// The printer port of `--print-to FILE`: every byte a print run hands on,
// the set-up string among them, written to the file as it comes, so that a
// class of any size prints to a file in the room of one sheet. The file is
// put in place once the run is whole, as the scored list's is.
#pragma once

#include <string>

#include "output_file.h"
#include "printer_port.h"

class PrintFilePort : public PrinterPort {
public:
    bool open(const std::string& path, std::string& why) { return file_.open(path, why); }
    bool finish(std::string& why) { return file_.finish(why); }

    void beginRun() override {}
    void write(std::string_view bytes, PrintPart) override { file_.write(bytes); }
    bool printed() override { return true; }
    void retry() override {}
    void cancelRun() noexcept override {}
    void endRun() noexcept override {}

private:
    OutputFile file_;
};
