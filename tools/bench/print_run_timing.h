// Print runs from the screen, as an instructor starts them: one scoring
// sheet, the booklet run (the booklet, every form and every table) and 999
// scoring sheets, each from P at its confirmation box to the status box
// gone (the job printed), against `lp` of the same bytes and a wait for its
// job's completion, on the scheduler CUPS_SERVER names. The queue's backend
// copies each job into `jobFolder` as job-ID, where the bytes for lp come
// from.
#pragma once

#include <string>
#include <vector>

struct PrintRunTimings {
    std::string name;               // one_form, booklet, copies_999
    std::vector<double> ksm;        // P to the status box gone
    std::vector<double> lpAndWait;  // lp of the run's bytes, then the job's completion
};

std::vector<PrintRunTimings> timePrintRuns(const std::string& program, const std::string& queue,
                                           const std::string& jobFolder, int rounds);
