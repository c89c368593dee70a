// The print-run test fixture.
#include "print_fixture.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "cp437.h"
#include "data_tail.h"
#include "printer_setup.h"
#include "program_file_fixture.h"
#include "screen_text.h"

// Prepares programs whose print output is captured, queues their keys and compares the bytes.
// CapturedPrintTest connects the printer and blanks the screen; PrintFixture builds on that
// set-up, then loads the data tail and overrides two of its settings. SilentServer stands apart,
// pointing CUPS_SERVER at its own listening socket.
void CapturedPrintTest::SetUp() {
    program.printer = &printer;
    program.settings.linePrinter.set(true);
    blankScreen(program.tools);
}

std::string CapturedPrintTest::setup() const { return buildPrinterSetup(program.settings.linePrinter.on()); }

std::string CapturedPrintTest::text(int row, int column, int length) const {
    return screenText(h.console, row, column, length);
}

void PrintFixture::SetUp() {
    CapturedPrintTest::SetUp();
    program.programPath = std::string(KSM_PROGRAM_FILE);
    // Loading comes before the two settings below, or the file's values could replace them.
    loadDataTail(program);
    program.settings.glittering.set(false);
    program.settings.linePrinter.set(true);  // the line printer's set-up, whatever the file says
}

void PrintFixture::up(int times) {
    for (int i = 0; i < times; ++i) h.backend.type(0, Scan::Up);
}

void PrintFixture::down(int times) {
    for (int i = 0; i < times; ++i) h.backend.type(0, Scan::Down);
}

void PrintFixture::fillerKeys(int count) {
    for (int i = 0; i < count; ++i) h.backend.typeText("x");
}

std::string PrintFixture::printed(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::string goldenBytes(const std::string& name) {
    return readFile(std::string(KSM_SOURCE_DIR) + "/tests/golden/" + name);
}

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    // The excerpt starts up to 40 bytes before the difference and holds at most 80: a difference
    // at byte 100 shows bytes 60 to 139.
    const std::size_t from = at < 40 ? 0 : at - 40;
    auto shown = [&](const std::string& s) { return cp437::toUtf8(s.substr(std::min(from, s.size()), 80)); };
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << at << "\n  actual:   [" << shown(actual)
                                         << "]\n  expected: [" << shown(expected) << "]";
}

SilentServer::SilentServer() {
    path_ = "/tmp/ksm-silent-" + std::to_string(getpid()) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds leaves the zeroed last byte as terminator.
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind fails on an existing path, so a socket left by an earlier process with the same id goes
    // first.
    unlink(path_.c_str());
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Without any accept, the kernel still completes connections into the backlog, so clients
    // connect and then wait for an answer.
    EXPECT_EQ(listen(fd_, 8), 0);
    ::setenv("CUPS_SERVER", path_.c_str(), 1);
}

SilentServer::~SilentServer() {
    // restored_ is destroyed after this body, putting CUPS_SERVER back last.
    close(fd_);
    unlink(path_.c_str());
}
