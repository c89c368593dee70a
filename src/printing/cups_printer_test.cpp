// The CUPS port's pure parts: printer and job states to the four failures,
// and the text a rendering queue gets; and a scheduler that is not there.
#include "cups_printer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>

#include "cups_state.h"
#include "print_fixture.h"
#include "printer_setup.h"
#include "records.h"
#include "rendered_text.h"

TEST(CupsState, PrinterStatesToFailures) {
    using namespace IppState;
    struct Case {
        PrinterReport report;
        int code;
    };
    const std::vector<Case> cases = {
        {{Idle, {"none"}, true, false}, 0},
        {{Processing, {"none"}, true, false}, 0},
        {{Processing, {"media-empty-error"}, true, false}, ErrorCode::OutOfPaper},
        {{Stopped, {"media-needed", "paused"}, true, false}, ErrorCode::OutOfPaper},
        {{Idle, {"media-empty-error"}, true, true}, ErrorCode::OutOfPaper},  // a job held for retry
        {{Idle, {"media-empty-error"}, true, false}, 0},                     // left behind by a job now gone
        {{Processing, {"media-low-warning", "toner-low-report"}, true, false}, 0},
        {{Processing, {"offline-report"}, true, false}, ErrorCode::DeviceTimeout},
        {{Stopped, {"paused"}, true, false}, ErrorCode::DeviceFault},
        {{Processing, {"door-open-error"}, true, false}, ErrorCode::DeviceFault},
        {{Processing, {"cups-waiting-for-job-completed"}, true, false}, 0},
        {{Idle, {"none"}, false, false}, ErrorCode::DeviceIo},  // refusing jobs
        {{Processing, {"offline-report", "media-empty-error"}, true, false}, ErrorCode::OutOfPaper},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(printerFailure(cases[i].report), cases[i].code) << i;
}

TEST(CupsState, AJobTheSchedulerGaveUpIsADeviceFault) {
    using namespace IppState;
    for (int s : {JobPending, JobHeld, JobProcessing, JobCompleted}) EXPECT_EQ(jobFailure(s), 0) << s;
    for (int s : {JobStopped, JobCanceled, JobAborted}) EXPECT_EQ(jobFailure(s), ErrorCode::DeviceFault) << s;
}

TEST(RenderedText, TheRawRunWithoutTheSetUpStringInUtf8ByteForByte) {
    const std::string raw = goldenBytes("print_scoring_sheet_form.bin");
    const std::string setup = buildPrinterSetup(-1);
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
    const char* before = std::getenv("CUPS_SERVER");
    const std::string saved = before ? before : "";
    ::setenv("CUPS_SERVER", "/nonexistent/ksm-test/cups.sock", 1);
    CupsPrinter printer;
    try {
        printer.beginRun();
        ADD_FAILURE() << "a run began without a scheduler";
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, ErrorCode::DeviceTimeout);
    }
    printer.endRun();
    if (before)
        ::setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        ::unsetenv("CUPS_SERVER");
}
