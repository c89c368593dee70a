// The benchmark's helper, run by tools/bench/run_bench.sh:
//   ksm_bench record FILE                   standard input to FILE as timed chunks
//   ksm_bench output FILE ROWS COLUMNS FROM TO
//                                           bytes and changed-cell bound a second
//   ksm_bench timings PROGRAM               start to title, Esc to redrawn menu
//   ksm_bench save PROGRAM                  one table save
//   ksm_bench tone                          a tone's call to its first samples
//   ksm_bench class PROGRAM                 a class of 10,000 pupils scored
//   ksm_bench printend PROGRAM CLASS QUEUE  a class printed, against lp and a wait
//   ksm_bench printruns PROGRAM QUEUE JOBS  print runs from the screen, against lp and a wait
//   ksm_bench class-file PUPILS FILE        that class, of PUPILS rows, into FILE
//   ksm_bench cost NAME COMMAND...          one run's seconds and peak memory
// Figures are printed as "name value" lines for the script to lay out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "changed_cell_bound.h"
#include "class_timing.h"
#include "command_cost.h"
#include "print_end_timing.h"
#include "print_run_timing.h"
#include "pty_timings.h"
#include "table_save_timing.h"
#include "tone_timing.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

int usage() {
    std::fprintf(stderr,
                 "usage: ksm_bench record FILE | output FILE ROWS COLUMNS FROM TO | timings PROGRAM | save "
                 "PROGRAM | tone | class PROGRAM | printend PROGRAM CLASS QUEUE | printruns PROGRAM QUEUE JOBS | "
                 "class-file PUPILS FILE | cost NAME "
                 "COMMAND...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    try {
        if (command == "tone" && argc == 2) {
            ToneTimings t = timeToneStarts(10);
            std::printf("tone_first_median_ms %.1f\ntone_first_worst_ms %.1f\n", median(t.first) * 1000,
                        worst(t.first) * 1000);
            std::printf("tone_again_median_ms %.1f\ntone_again_worst_ms %.1f\n", median(t.again) * 1000,
                        worst(t.again) * 1000);
            return 0;
        }
        if (argc < 3) return usage();
        if (command == "record") return recordOutput(argv[2]);
        if (command == "output" && argc == 7) {
            OutputFigures f = measureOutput(readRecord(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                            std::atof(argv[5]), std::atof(argv[6]));
            std::printf("bytes_per_second %.0f\nbound_per_second %.0f\nframes %ld\n", f.bytes / f.seconds,
                        f.bound / f.seconds, f.frames);
            return 0;
        }
        if (command == "timings") {
            ProgramTimings t = measureTimings(argv[2], 10);
            std::printf("start_to_title_median_ms %.1f\nstart_to_title_worst_ms %.1f\n", median(t.startToTitle) * 1000,
                        worst(t.startToTitle) * 1000);
            if (t.vimToScreen.empty()) {
                std::printf("vim_start_median_ms none\nstart_against_vim none\n");
            } else {
                std::printf("vim_start_median_ms %.1f\nstart_against_vim %.2f\n", median(t.vimToScreen) * 1000,
                            median(t.startToTitle) / median(t.vimToScreen));
            }
            std::printf("start_to_title_silent_median_ms %.1f\n", median(t.startToTitleSilent) * 1000);
            if (t.vimToScreenSilent.empty()) {
                std::printf("vim_start_silent_median_ms none\nstart_silent_against_vim none\n");
            } else {
                std::printf("vim_start_silent_median_ms %.1f\nstart_silent_against_vim %.2f\n",
                            median(t.vimToScreenSilent) * 1000,
                            median(t.startToTitleSilent) / median(t.vimToScreenSilent));
            }
            std::printf("start_to_ready_ms %.1f\n", t.startToReady * 1000);
            std::printf("esc_to_menu_median_ms %.1f\nesc_to_menu_worst_ms %.1f\n", median(t.escToMenu) * 1000,
                        worst(t.escToMenu) * 1000);
            std::printf("esc_to_menu_progressive_median_ms %.1f\nesc_to_menu_progressive_worst_ms %.1f\n",
                        median(t.escToMenuProgressive) * 1000, worst(t.escToMenuProgressive) * 1000);
            std::printf("enter_to_scores_median_ms %.1f\n", median(t.enterToScores) * 1000);
            return 0;
        }
        if (command == "class") {
            constexpr int kPupils = 10000;
            const double s = median(timeClassScoring(argv[2], kPupils, 5));
            std::printf("class_rows_per_second %.0f\nclass_ms %.1f\n", kPupils / s, s * 1000);
            return 0;
        }
        if (command == "printend" && argc == 5) {
            PrintEndTimings t = timePrintEnds(argv[2], argv[3], argv[4], 10);
            std::printf("print_end_ksm_median_ms %.1f\nprint_end_ksm_worst_ms %.1f\n", median(t.ksm) * 1000,
                        worst(t.ksm) * 1000);
            std::printf("print_end_unprinted_median_ms %.1f\n", median(t.ksmAlone) * 1000);
            std::printf("print_end_lp_median_ms %.1f\nprint_end_lp_worst_ms %.1f\n", median(t.lpAndWait) * 1000,
                        worst(t.lpAndWait) * 1000);
            std::printf("print_end_ratio %.2f\n", median(t.ksm) / median(t.lpAndWait));
            return 0;
        }
        if (command == "printruns" && argc == 5) {
            for (const PrintRunTimings& t : timePrintRuns(argv[2], argv[3], argv[4], 5)) {
                const char* n = t.name.c_str();
                std::printf("print_run_%s_ksm_ms %.1f\nprint_run_%s_lp_ms %.1f\nprint_run_%s_ratio %.2f\n", n,
                            median(t.ksm) * 1000, n, median(t.lpAndWait) * 1000, n,
                            median(t.ksm) / median(t.lpAndWait));
            }
            return 0;
        }
        if (command == "class-file" && argc == 4) {
            writeGeneratedClass(argv[3], std::atol(argv[2]));
            return 0;
        }
        if (command == "cost" && argc >= 4) {
            const CommandCost c = measureCommand(std::vector<std::string>(argv + 3, argv + argc));
            std::printf("%s_seconds %.3f\n%s_peak_kb %ld\n%s_status %d\n", argv[2], c.seconds, argv[2], c.peakKilobytes,
                        argv[2], c.status);
            return 0;
        }
        if (command == "save") {
            std::vector<double> s = timeTableSaves(argv[2], 20);
            std::printf("table_save_median_ms %.1f\ntable_save_worst_ms %.1f\n", median(s) * 1000, worst(s) * 1000);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ksm_bench: %s\n", e.what());
        return 1;
    }
    return usage();
}
