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

// Feeds hand-made printer and job reports to the verdict functions and compares the failure code,
// the words and, for jobs, the lost and printed flags. The rendering test then checks a stored
// print run against an independent conversion, and the last test drives the whole port through a
// begin that fails. The verdict tests walk tables whose row index is printed with a mismatch, so a
// new behaviour needs only a new row.
TEST(CupsState, ReasonsToFailuresAndWords) {
    struct Case {
        std::vector<std::string> reasons;
        int code;
        std::string words;
    };
    // The last row lists the offline reason first and still expects out of paper, so the choice
    // goes by rank and not by position. The ending of a reason does not decide alone either:
    // toner-low-report is ignored while offline-report is a failure.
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
        // Words longer than 26 characters fail here; the longest in this table, "The printer has a
        // fault.", has 24.
        EXPECT_LE(v.reason.size(), 26u) << i;
    }
}

// The port asks for this verdict before it creates a job, so a failure here means no new job was
// made. A stopped printer and a queue that takes no jobs must stay apart: the first is
// DeviceFault, the second DeviceIo.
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
    // The lost flag decides what Retry does in the port. Aborted, cancelled and vanished jobs are
    // lost, so the run's kept bytes go into a new job; held and stopped jobs are not, so the same
    // job is released or restarted. Paper out on the printer fails a processing job but not a
    // pending one, whereas a stopped printer fails a pending job too.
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
        {{true, JobPending, {}, {}}, paperOut, false, 0, false, false, ""},
        {{true, JobPending, {}, {}},
         {Stopped, {"paused"}, true},
         true,
         ErrorCode::DeviceFault,
         false,
         false,
         "The printer is stopped."},
        {{true, JobStopped, {}, {}}, idle, false, ErrorCode::DeviceFault, false, false, "The print job was stopped."},
        {{true, JobAborted, {}, {}}, idle, true, ErrorCode::DeviceFault, true, false, "The print job was aborted."},
        {{true, JobCanceled, {}, {}}, idle, false, ErrorCode::DeviceFault, true, false, "The print job was cancelled."},
        {{false, JobPending, {}, {}}, idle, true, ErrorCode::DeviceFault, true, false, "The print job is gone."},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Verdict v = jobVerdict(c.job, c.printer, c.sending);
        EXPECT_EQ(v.code, c.code) << i;
        EXPECT_EQ(v.lost, c.lost) << i;
        EXPECT_EQ(v.printed, c.printed) << i;
        EXPECT_EQ(v.reason, c.words) << i;
    }
}

TEST(RenderedText, TheRawRunWithoutTheSetUpStringInUtf8ByteForByte) {
    const std::string raw = goldenBytes("print_scoring_sheet_form.bin");
    const std::string setup = buildPrinterSetup(-1);
    // The set-up string must be exactly the start of the stored run, or the cut below would leave
    // part of it in the body or take text away.
    ASSERT_EQ(raw.substr(0, setup.size()), setup);
    const std::string body = raw.substr(setup.size());

    EXPECT_EQ(renderedText(setup, PrintPart::Setup), "");
    // The C library's own code page 437 table is the yardstick; it keeps the
    // control bytes as controls.
    iconv_t cd = iconv_open("UTF-8", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // A code page 437 character needs at most three bytes in UTF-8, so the buffer cannot run out:
    // a box-drawing byte grows to three, an ASCII byte stays one.
    std::string expected(body.size() * 3, '\0');
    // iconv takes a pointer to non-const input but only reads through it, so body is unchanged for
    // the comparison below.
    char* from = const_cast<char*>(body.data());
    char* to = expected.data();
    std::size_t left = body.size(), room = expected.size();
    ASSERT_NE(iconv(cd, &from, &left, &to, &room), static_cast<std::size_t>(-1));
    iconv_close(cd);
    // iconv lowers room by what it wrote, so room is now the unused end. For a body of 10 bytes
    // that became 14, the buffer has 30, room is 16, and 30 - 16 keeps 14.
    expected.resize(expected.size() - room);
    EXPECT_EQ(renderedText(body, PrintPart::Text), expected);
    // Box drawing, the bullet, degree and one-half signs become their characters.
    EXPECT_EQ(renderedText("\xC9\xCD\xBB\xF9\xF8\xAB\r\n\x0c", PrintPart::Text), "╔═╗∙°½\r\n\f");
}

TEST(CupsPrinter, NoSchedulerAnswersAsAnUnconnectedPrinter) {
    NoCupsServer noServer;
    // The pause does nothing because this test has no screen to keep alive while the port waits.
    CupsPrinter printer([] {});
    try {
        printer.beginRun();
        ADD_FAILURE() << "a run began without a scheduler";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, ErrorCode::DeviceTimeout);
    }
    // beginRun marks the run open before it fails, so endRun gets an open run without a job line.
    // It must skip finishing the document and just close; it is noexcept, so a throw in it would
    // end the test program.
    printer.endRun();
}
