// The words for a failure: its own where the operation gave them, otherwise
// what its error code means.
#include "records.h"
#include "shown_text.h"

namespace {

struct CodeText {
    int code;
    const char* text;
};
constexpr CodeText kCodeTexts[] = {
    {ErrorCode::OutOfMemory, "the memory ran out"},
    {ErrorCode::DeviceTimeout, "the printer did not answer"},
    {ErrorCode::DeviceFault, "the printer reported a fault"},
    {ErrorCode::OutOfPaper, "the printer is out of paper"},
    {ErrorCode::DeviceIo, "the printer could not be reached"},
    {ErrorCode::FileNotFound, "a file is not there"},
    {ErrorCode::DiskFull, "the disk is full"},
    {ErrorCode::InputPastEnd, "a file is cut short or damaged"},
    {ErrorCode::BadFileName, "a file name is not valid"},
    {ErrorCode::TooManyFiles, "too many files are open"},
    {ErrorCode::PermissionDenied, "a file may not be written"},
    {ErrorCode::DiskMediaError, "the disk could not be read or written"},
    {ErrorCode::PathFileAccess, "a file could not be reached"},
};

// Long enough for two paths and the system's words.
constexpr std::size_t kLongestReason = 600;

}  // namespace

std::string failureReason(const Failure& f) {
    if (!f.reason.empty()) return shownText(f.reason, kLongestReason);
    for (const CodeText& c : kCodeTexts)
        if (c.code == f.code) return c.text;
    return "error " + std::to_string(f.code);
}
