// Print runs on the headless console: the delivered tables and texts, a
// capture printer, keys by name, and the golden byte files that the separate
// script tests/make_print_goldens.py writes from the page layouts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "capture_printer.h"
#include "headless_console.h"
#include "program.h"

// While it lives, CUPS_SERVER names a socket no scheduler listens on, so that
// a connection fails at once; the variable is then as it was.
class NoCupsServer {
public:
    NoCupsServer() {
        if (const char* s = std::getenv("CUPS_SERVER")) saved_ = s;
        ::setenv("CUPS_SERVER", "/nonexistent/ksm-test/cups.sock", 1);
    }
    ~NoCupsServer() {
        if (saved_)
            ::setenv("CUPS_SERVER", saved_->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
    }
    NoCupsServer(const NoCupsServer&) = delete;
    NoCupsServer& operator=(const NoCupsServer&) = delete;

private:
    std::optional<std::string> saved_;
};

// While it lives, CUPS_SERVER names a socket that takes connections and
// never reads or answers them, as a scheduler that hangs does.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

private:
    NoCupsServer restored_;  // CUPS_SERVER as it was, afterwards
    std::string path_;
    int fd_ = -1;
};

// A program on the headless console whose port is a capture printer, with
// the line printer's set-up string and a blank screen.
struct CapturedPrintTest : ::testing::Test {
    HeadlessConsole h;
    CapturePrinter printer;
    Program program{h.console};

    void SetUp() override;

    std::string text(int row, int column, int length) const;
    // The set-up string a run begins with, for the printer the settings name.
    std::string setup() const;
    void esc() { h.backend.type(27, Scan::Esc); }
};

struct PrintFixture : CapturedPrintTest {
    // The delivered data tail, the line printer, glittering off.
    void SetUp() override;

    void enter() { h.backend.type(13, Scan::Enter); }
    void up(int times = 1);
    void down(int times = 1);
    // Keys other than Esc, each taken and dropped by one cancel check.
    void fillerKeys(int count);
    // The lines of a text as the printer gets them, each with CR LF.
    static std::string printed(const std::vector<std::string>& lines);
};

// A golden byte file under tests/golden, read whole.
std::string goldenBytes(const std::string& name);

// The two byte strings are equal; otherwise where they first differ, with a
// little of each shown as UTF-8.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);
