// The three records of the data tail (the four settings, the seven point
// tables and the five document texts) and the failures operations throw.
// Free of the toolkit, so the build tools share it with the program.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Four 16-bit words: 0 is off, the program writes -1 for on, and any
// non-zero value counts as on.
struct Settings {
    int16_t modifiedTables = 0;
    int16_t glittering = 0;
    int16_t linePrinter = 0;
    int16_t awardMusic = 0;
};

inline bool isOn(int16_t word) { return word != 0; }

constexpr int kGirl = 1, kBoy = 2;
constexpr int kFirstAge = 5, kLastAge = 19;
constexpr int kAges = kLastAge - kFirstAge + 1;
constexpr int kTableCells = 18180;

// Points by gender (1 girl, 2 boy), age 5-19 (18 college, 19 meet) and
// measurement. The accessors take the natural indices; the arrays are 0-based.
struct ScoreTables {
    std::array<std::array<std::array<int16_t, 100>, kAges>, 2> sitUps{};     // reps 2-101
    std::array<std::array<std::array<int16_t, 60>, kAges>, 2> pushUps{};     // reps 1-60
    std::array<std::array<std::array<int16_t, 84>, kAges>, 2> longJump{};    // feet 3-9 x inches 0-11
    std::array<std::array<std::array<int16_t, 36>, kAges>, 2> pullUps{};     // reps 1-36
    std::array<std::array<std::array<int16_t, 180>, kAges>, 2> shuttleRun{}; // minutes 0-2 x seconds 0-59
    std::array<std::array<int16_t, 147>, kAges> modPushUps{};                // reps 4-150
    std::array<std::array<int16_t, 145>, kAges> modPullUps{};                // reps 1-145

    int16_t& sitUpsCell(int gender, int age, int reps) { return sitUps[gender - 1][age - 5][reps - 2]; }
    int16_t& pushUpsCell(int gender, int age, int reps) { return pushUps[gender - 1][age - 5][reps - 1]; }
    int16_t& longJumpCell(int gender, int age, int feet, int inches) {
        return longJump[gender - 1][age - 5][(feet - 3) * 12 + inches];
    }
    int16_t& pullUpsCell(int gender, int age, int reps) { return pullUps[gender - 1][age - 5][reps - 1]; }
    int16_t& shuttleRunCell(int gender, int age, int minutes, int seconds) {
        return shuttleRun[gender - 1][age - 5][minutes * 60 + seconds];
    }
    int16_t& modPushUpsCell(int age, int reps) { return modPushUps[age - 5][reps - 4]; }
    int16_t& modPullUpsCell(int age, int reps) { return modPullUps[age - 5][reps - 1]; }
};

// The 18,180 cells in the data tail's block order, and back.
std::vector<int16_t> tableBlock(const ScoreTables& tables);
void setTableBlock(ScoreTables& tables, const std::vector<int16_t>& block);

struct DocumentTexts {
    std::vector<std::string> entryFormText = std::vector<std::string>(57);
    std::vector<std::string> scoringSheetText = std::vector<std::string>(58);
    std::vector<std::string> certificateRequestText = std::vector<std::string>(58);
    std::vector<std::string> annualRecordText = std::vector<std::string>(58);
    std::vector<std::string> bookletText = std::vector<std::string>(691);
};
constexpr int kDocumentLines = 922;

// A failed operation, by its numeric error code; the error trap or a local
// handler catches it.
struct Failure : std::runtime_error {
    int code;
    explicit Failure(int code) : std::runtime_error("error " + std::to_string(code)), code(code) {}
};

namespace ErrorCode {
constexpr int DeviceTimeout = 24, DeviceFault = 25, OutOfPaper = 27, DeviceIo = 57;
constexpr int FileNotFound = 53, DiskFull = 61, InputPastEnd = 62, BadFileName = 64, TooManyFiles = 67;
constexpr int PermissionDenied = 70, DiskMediaError = 72, PathFileAccess = 75;
}  // namespace ErrorCode

inline bool isPrinterFailure(int code) {
    return code == ErrorCode::DeviceTimeout || code == ErrorCode::DeviceFault || code == ErrorCode::OutOfPaper ||
           code == ErrorCode::DeviceIo;
}
