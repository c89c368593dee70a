// The CUPS port's pure parts: printer and job states to the four failures,
// and the text a rendering queue gets; and a scheduler that is not there.
#include "cups_printer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "cups_state.h"
#include "print_fixture.h"
#include "printer_setup.h"
#include "records.h"
#include "rendered_text.h"
#include "scheduler_line.h"

TEST(CupsState, ReasonsToFailuresAndWords) {
    struct Case {
        std::vector<std::string> reasons;
        int code;
        std::string words;
    };
    const std::vector<Case> cases = {
        {{"none"}, 0, ""},
        {{"media-empty-error"}, ErrorCode::OutOfPaper, "Out of paper."},
        {{"media-needed", "paused"}, ErrorCode::OutOfPaper, "Out of paper."},
        {{"media-low-warning", "toner-low-report"}, 0, ""},
        {{"offline-report"}, ErrorCode::DeviceTimeout, "The printer is offline."},
        {{"door-open-error"}, ErrorCode::DeviceFault, "A cover is open."},
        {{"media-jam-error"}, ErrorCode::DeviceFault, "Paper jam."},
        {{"other-error"}, ErrorCode::DeviceFault, "The printer has a fault."},
        {{"cups-waiting-for-job-completed"}, 0, ""},
        {{"offline-report", "media-empty-error"}, ErrorCode::OutOfPaper, "Out of paper."},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Verdict v = reasonVerdict(cases[i].reasons);
        EXPECT_EQ(v.code, cases[i].code) << i;
        EXPECT_EQ(v.reason, cases[i].words) << i;
        EXPECT_LE(v.reason.size(), 26u) << i;
    }
}

TEST(CupsState, OnlyAStoppedOrRefusingQueueStopsARunBeforeItsJob) {
    using namespace IppState;
    EXPECT_EQ(queueVerdict({Idle, {"media-empty-error"}, true}).code, 0);        // left by a job now gone
    EXPECT_EQ(queueVerdict({Processing, {"media-empty-error"}, true}).code, 0);  // someone else's job
    const Verdict stopped = queueVerdict({Stopped, {"paused"}, true});
    EXPECT_EQ(stopped.code, ErrorCode::DeviceFault);
    EXPECT_EQ(stopped.reason, "The printer is stopped.");
    EXPECT_EQ(queueVerdict({Idle, {"none"}, false}).code, ErrorCode::DeviceIo);
}

TEST(CupsState, TheJobsOwnStateFirst) {
    using namespace IppState;
    const PrinterReport idle{Idle, {"none"}, true}, paperOut{Processing, {"media-empty-error"}, true};
    struct Case {
        JobReport job;
        PrinterReport printer;
        bool sending;
        int code;
        bool lost, printed;
        std::string words;
    };
    const std::vector<Case> cases = {
        {{true, JobPending, {"job-incoming"}, {}}, idle, true, 0, false, false, ""},
        {{true, JobPending, {"none"}, {}}, idle, false, 0, false, false, ""},       // waits its turn
        {{true, JobHeld, {"job-incoming"}, {}}, idle, false, 0, false, false, ""},  // its document still comes
        {{true, JobCompleted, {}, {}}, idle, false, 0, false, true, ""},
        // Held after the backend could not send it: what its try met.
        {{true, JobHeld, {"resources-are-not-ready"}, {"media-empty-error"}},
         idle,
         false,
         ErrorCode::OutOfPaper,
         false,
         false,
         "Out of paper."},
        {{true, JobHeld, {"job-hold-until-specified"}, {}},
         idle,
         false,
         ErrorCode::DeviceFault,
         false,
         false,
         "The print job is held."},
        // The printer's reasons count while this job is the one printing.
        {{true, JobProcessing, {}, {}}, paperOut, false, ErrorCode::OutOfPaper, false, false, "Out of paper."},
        {{true, JobPending, {}, {}}, {Idle, {"media-empty-error"}, true}, false, 0, false, false, ""},
        {{true, JobPending, {}, {}},
         {Stopped, {"paused"}, true},
         true,
         ErrorCode::DeviceFault,
         false,
         false,
         "The printer is stopped."},
        {{true, JobStopped, {}, {}}, idle, false, ErrorCode::DeviceFault, false, false, "The print job was stopped."},
        {{true, JobAborted, {}, {}}, idle, true, ErrorCode::DeviceFault, true, false, "The print job was aborted."},
        {{true, JobCanceled, {}, {}}, idle, false, ErrorCode::DeviceFault, true, false, "The job was cancelled."},
        // Waiting behind a job the printer cannot print: that job's trouble.
        {{true, JobPending, {}, {}}, paperOut, false, ErrorCode::OutOfPaper, false, false, "Out of paper."},
        {{false, JobPending, {}, {}}, idle, true, ErrorCode::DeviceFault, true, false, "The print job is gone."},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Verdict v = jobVerdict(c.job, c.printer, c.sending);
        EXPECT_EQ(v.code, c.code) << i;
        EXPECT_EQ(v.lost, c.lost) << i;
        EXPECT_EQ(v.printed, c.printed) << i;
        EXPECT_EQ(v.reason, c.words) << i;
        EXPECT_LE(v.reason.size(), 26u) << i;  // the problem box's free row
    }
}

TEST(CupsState, ACancelARefusalAndAHoldAreToldFromTheCodesOwnKind) {
    using namespace IppState;
    const PrinterReport idle{Idle, {"none"}, true};
    EXPECT_EQ(queueVerdict({Idle, {}, false}).trouble, PrintTrouble::Refused);
    EXPECT_EQ(jobVerdict({true, JobCanceled, {}, {}}, idle, false).trouble, PrintTrouble::Cancelled);
    EXPECT_EQ(jobVerdict({true, JobHeld, {"job-hold-until-specified"}, {}}, idle, false).trouble,
              PrintTrouble::HeldByChoice);
    EXPECT_EQ(jobVerdict({true, JobHeld, {}, {}}, idle, false).trouble, PrintTrouble::Held);
    // Held after a try that met no paper: that is what it is.
    EXPECT_EQ(jobVerdict({true, JobHeld, {"resources-are-not-ready"}, {"media-empty-error"}}, idle, false).trouble,
              PrintTrouble::ByCode);
}

TEST(CupsState, AClassIsWhatItsMembersAre) {
    using namespace IppState;
    const PrinterReport cls{Idle, {"none"}, true};
    const PrinterReport free{Idle, {"none"}, true}, stopped{Stopped, {"paused"}, true},
        noPaper{Processing, {"media-empty-error"}, true};
    const JobReport waiting{true, JobPending, {}, {}};
    const JobReport printing{true, JobProcessing, {"job-printing"}, {"media-jam-error"}};
    // Printing: the reasons its printer gave the job.
    EXPECT_EQ(jobVerdict(printing, classReport(cls, {free, noPaper}, &printing), false).reason, "Paper jam.");
    // Waiting: every member stopped, or none free and one in trouble.
    EXPECT_EQ(queueVerdict(classReport(cls, {stopped}, nullptr)).reason, "The printer is stopped.");
    EXPECT_EQ(jobVerdict(waiting, classReport(cls, {stopped, noPaper}, &waiting), false).reason, "Out of paper.");
    // A free member takes the job: nothing holds it up.
    EXPECT_EQ(jobVerdict(waiting, classReport(cls, {free, stopped}, &waiting), false).code, 0);
}

TEST(CupsState, WhatOnlyAMessageTells) {
    using namespace IppState;
    EXPECT_TRUE(saysUnreachable("The printer may not exist or is unavailable at this time."));
    EXPECT_TRUE(saysUnreachable("The printer is not responding."));
    EXPECT_FALSE(saysUnreachable("Connecting to printer."));
    EXPECT_FALSE(saysUnreachable(""));
    // The message itself where it fits the box, with its full stop.
    EXPECT_EQ(messageWords("The printer broke", "Other."), "The printer broke.");
    EXPECT_EQ(messageWords("Unable to send data to printer.", "Other."), "Other.");
    EXPECT_EQ(messageWords("", "Other."), "Other.");
    // A stopped job whose message names a failed filter says so.
    const PrinterReport idle{Idle, {"none"}, true};
    JobReport stopped{true, JobStopped, {"job-completed-with-errors"}, {}, "Filter failed"};
    EXPECT_EQ(jobVerdict(stopped, idle, false).reason, "A print filter failed.");
    stopped.printerMessage = "texttopdf filter failed to convert";
    EXPECT_EQ(jobVerdict(stopped, idle, false).reason, "A print filter failed.");
    stopped.printerMessage = "Printing page 2";
    EXPECT_EQ(jobVerdict(stopped, idle, false).reason, "The print job was stopped.");
}

TEST(CupsState, AReasonKeptFromAJobThatIsOverCountsOnlyOnceItHasComeBack) {
    using namespace IppState;
    // An idle queue's reasons were left by jobs that are over.
    std::vector<std::string> stale = staleReasons({Idle, {"media-empty-error", "offline-report"}, true});
    EXPECT_EQ(stale, (std::vector<std::string>{"media-empty-error", "offline-report"}));
    // A printer at work has them from the job ahead: none is stale.
    EXPECT_TRUE(staleReasons({Processing, {"media-empty-error"}, true}).empty());

    const JobReport printing{true, JobProcessing, {"job-printing"}, {}};
    PrinterReport now{Processing, {"media-empty-error", "offline-report"}, true};
    EXPECT_EQ(jobVerdict(printing, liveReport(now, stale), false).code, 0);
    // The offline reason goes; paper runs out anew: only that is news.
    now.reasons = {"media-empty-error"};
    EXPECT_EQ(jobVerdict(printing, liveReport(now, stale), false).code, 0);
    now.reasons = {"media-empty-error", "media-jam-error"};
    EXPECT_EQ(jobVerdict(printing, liveReport(now, stale), false).reason, "Paper jam.");
    now.reasons = {"none"};
    liveReport(now, stale);
    now.reasons = {"media-empty-error"};
    EXPECT_EQ(jobVerdict(printing, liveReport(now, stale), false).code, ErrorCode::OutOfPaper);
}

TEST(CupsState, EveryReasonFitsTheProblemBox) {
    for (const char* words : {PrintReason::NoServer, PrintReason::NoAnswer, PrintReason::NoDefault,
                              PrintReason::NoSuchPrinter, PrintReason::Refused, PrintReason::Lost,
                              PrintReason::Unavailable, PrintReason::KeepsFailing, PrintReason::FilterFailed})
        EXPECT_LE(std::string_view(words).size(), 26u) << words;
}

TEST(RenderedText, TheRawRunWithoutTheSetUpStringInUtf8ByteForByte) {
    const std::string raw = goldenBytes("print_scoring_sheet_form.bin");
    const std::string setup = buildPrinterSetup(true);
    ASSERT_EQ(raw.substr(0, setup.size()), setup);
    const std::string body = raw.substr(setup.size());

    EXPECT_EQ(renderedText(setup, PrintPart::Setup), "");
    // The C library's own code page 437 table is the yardstick; it keeps the
    // control bytes as controls.
    iconv_t cd = iconv_open("UTF-8", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string expected(body.size() * 3, '\0');
    char* from = const_cast<char*>(body.data());
    char* to = expected.data();
    std::size_t left = body.size(), room = expected.size();
    ASSERT_NE(iconv(cd, &from, &left, &to, &room), static_cast<std::size_t>(-1));
    iconv_close(cd);
    expected.resize(expected.size() - room);
    EXPECT_EQ(renderedText(body, PrintPart::Text), expected);
    // Box drawing, the bullet, degree and one-half signs become their characters.
    EXPECT_EQ(renderedText("\xC9\xCD\xBB\xF9\xF8\xAB\r\n\x0c", PrintPart::Text), "╔═╗∙°½\r\n\f");
}

TEST(CupsPrinter, NoSchedulerAnswersAsAnUnconnectedPrinter) {
    NoCupsServer noServer;
    CupsPrinter printer([] { return false; });
    try {
        printer.beginRun();
        ADD_FAILURE() << "a run began without a scheduler";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, ErrorCode::DeviceTimeout);
    }
    printer.endRun();
}

// The run's first request waits on a scheduler that never answers: past the
// deadline its line is abandoned, the run fails as a time-out, and the
// port's end joins every line it had.
TEST(CupsPrinter, ARequestThatStallsIsAbandonedAndItsLineJoined) {
    SilentServer silent;
    const double start = schedulerClock();
    {
        CupsPrinter printer([] { return false; });
        try {
            printer.beginRun();
            ADD_FAILURE() << "a run began at a silent scheduler";
        } catch (const Failure& f) {
            EXPECT_EQ(f.code, ErrorCode::DeviceTimeout);
            EXPECT_EQ(printer.problem(), "No answer from the server.");
        }
        printer.endRun();
    }
    EXPECT_LT(schedulerClock() - start, 8.0);
}

TEST(RenderedText, TheDestinationsOwnOptionsFirstTheTextOptionsWhereItSetsNone) {
    const JobOptions own = {{"cpi", "12"}, {"media", "A4"}};
    EXPECT_EQ(runJobOptions(own, false), own);  // a raw queue takes the bytes as they are
    const JobOptions job = runJobOptions(own, true);
    auto valueOf = [&](const std::string& name) {
        std::vector<std::string> values;
        for (const auto& [option, value] : job)
            if (option == name) values.push_back(value);
        return values;
    };
    EXPECT_EQ(valueOf("cpi"), std::vector<std::string>{"12"});
    EXPECT_EQ(valueOf("media"), std::vector<std::string>{"A4"});
    EXPECT_EQ(valueOf("lpi"), std::vector<std::string>{"7"});
    EXPECT_EQ(valueOf("wrap"), std::vector<std::string>{"false"});
    EXPECT_EQ(valueOf("page-left"), std::vector<std::string>{"18"});
}
