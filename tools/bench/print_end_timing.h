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

class SchedulerLine;

// Runs the command with the standard streams on /dev/null but for its
// output, which is returned; throws unless it exits 0 (or 1, `refusedToo`:
// the class has a refused row).
std::string runForOutput(const std::vector<std::string>& command, bool refusedToo = false);
// Looks at the job on the line until it is completed; throws if it ends
// otherwise or takes too long.
void awaitCompleted(SchedulerLine& line, const std::string& uri, int jobId);
// `lp -o raw` of the file to the queue; the job's id.
int lpRaw(const std::string& queue, const std::string& file);

PrintEndTimings timePrintEnds(const std::string& program, const std::string& classFile, const std::string& queue,
                              int rounds);
