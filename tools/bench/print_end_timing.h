// How soon a print run learns its end: `ksm --score-class CLASS --print`
// from start to exit, against `lp` of the same bytes and a wait for its
// job's completion that looks at the job every millisecond, side by side on
// the scheduler CUPS_SERVER names, whose default queue is `queue`.
#pragma once

#include <string>
#include <vector>

struct PrintEndTimings {
    std::vector<double> ksm;        // the class scored and printed
    std::vector<double> ksmAlone;   // the class scored, not printed
    std::vector<double> lpAndWait;  // lp, then the job's completion
};

PrintEndTimings timePrintEnds(const std::string& program, const std::string& classFile, const std::string& queue,
                              int rounds);
