// What a job's messages and new starts tell, look by look.
#include "message_watch.h"

#include <gtest/gtest.h>

#include "records.h"

namespace {

using namespace IppState;

JobReport started(int at, std::string message = {}) {
    return {true, JobProcessing, {"job-printing"}, {}, std::move(message), at};
}

}  // namespace

TEST(MessageWatch, AJobStartedAnewAgainAndAgainKeepsFailingWithItsMessage) {
    MessageWatch watch(5);
    const PrinterReport printer{Processing, {"none"}, true};
    EXPECT_EQ(watch.verdict(started(100, "The printer broke"), printer).code, 0);
    EXPECT_EQ(watch.verdict(started(100), printer).code, 0);  // the same try
    EXPECT_EQ(watch.verdict(started(101), printer).code, 0);
    EXPECT_EQ(watch.verdict(started(102), printer).code, 0);
    const Verdict v = watch.verdict(started(103), printer);
    EXPECT_EQ(v.code, ErrorCode::DeviceFault);
    EXPECT_EQ(v.reason, "The printer broke.");
    watch.forget();  // a Retry starts the count again
    EXPECT_EQ(watch.verdict(started(104), printer).code, 0);
}

TEST(MessageWatch, APrinterThatCannotBeReachedIsTroubleOnceTheAnswerIsDue) {
    const PrinterReport off{Processing, {"none"}, true, "The printer may not exist or is unavailable at this time."};
    MessageWatch patient(60);
    EXPECT_EQ(patient.verdict(started(100), off).code, 0);
    MessageWatch due(0);
    EXPECT_EQ(due.verdict(started(100), off).reason, "Printer is unavailable.");
    // A job that waits its turn is not held up by the printer's message.
    EXPECT_EQ(due.verdict({true, JobPending, {}, {}}, off).code, 0);
}
