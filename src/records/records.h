// The three records of the data tail (the four settings, the seven point
// tables and the five document texts) and the failures operations throw.
// Free of the toolkit, so the build tools share it with the program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "table_shape.h"

// One of the four settings: on or off. The data tail stores each as a
// 16-bit word; 0 is off, the program writes -1 for on, and any other word
// reads as on too. The word read stays with the setting until the setting
// is changed, so that one the user leaves alone goes back to the file as it
// came (the delivered printer's 03 59), and the point lookup can tell -1
// from the other words that mean on.
class Setting {
public:
    static constexpr int16_t kWrittenOn = -1;

    constexpr Setting() = default;
    constexpr explicit Setting(bool on) : on_(on) {}
    static constexpr Setting fromWord(int16_t word) {
        Setting setting(word != 0);
        setting.read_ = word;
        return setting;
    }
    constexpr bool on() const { return on_; }
    // Forgets the word read, even when the setting stays as it was.
    constexpr void set(bool on) {
        on_ = on;
        read_.reset();
    }
    // The word to store: the one read, while the setting is unchanged.
    constexpr int16_t word() const { return read_ ? *read_ : on_ ? kWrittenOn : int16_t{0}; }

private:
    bool on_ = false;
    std::optional<int16_t> read_;
};

struct Settings {
    Setting modifiedTables;
    Setting glittering;
    Setting linePrinter;
    Setting awardMusic;
};

// The four words as the data tail holds them, in their order of storage.
struct SettingsWords {
    int16_t modifiedTables = 0, glittering = 0, linePrinter = 0, awardMusic = 0;
};
constexpr Settings settingsOf(const SettingsWords& w) {
    return {Setting::fromWord(w.modifiedTables), Setting::fromWord(w.glittering), Setting::fromWord(w.linePrinter),
            Setting::fromWord(w.awardMusic)};
}
constexpr SettingsWords storedWords(const Settings& s) {
    return {s.modifiedTables.word(), s.glittering.word(), s.linePrinter.word(), s.awardMusic.word()};
}

constexpr int kGirl = 1, kBoy = 2;
constexpr int kFirstAge = 5, kLastAge = 19;
// The last two ages are not years: college students and the meet.
constexpr int kCollegeAge = 18, kMeetAge = 19;
constexpr int kAges = kLastAge - kFirstAge + 1;
constexpr int kTableCells = 18180;

template <TableId id>
using GenderedTable = std::array<std::array<std::array<int16_t, tableShape(id).cells()>, kAges>, 2>;
template <TableId id>
using AgeTable = std::array<std::array<int16_t, tableShape(id).cells()>, kAges>;

// Points by gender (1 girl, 2 boy), age 5-19 (18 college, 19 meet) and
// measurement, each table shaped as its TableShape says. The accessor takes
// the natural indices; the arrays are 0-based.
struct ScoreTables {
    GenderedTable<TableId::SitUps> sitUps{};
    GenderedTable<TableId::PushUps> pushUps{};
    GenderedTable<TableId::LongJump> longJump{};
    GenderedTable<TableId::PullUps> pullUps{};
    GenderedTable<TableId::ShuttleRun> shuttleRun{};
    AgeTable<TableId::ModPushUps> modPushUps{};
    AgeTable<TableId::ModPullUps> modPullUps{};

    // The cell of a measurement in the table's smaller unit (repetitions,
    // inches, seconds); the gender is not read for a table without one.
    int16_t& cell(TableId table, int gender, int age, int measurement);
    int16_t cell(TableId table, int gender, int age, int measurement) const;
};

// The points a cell can be given: the table editor takes at most 100, and
// its three columns hold down to -99, which it stores as typed.
constexpr int kMostPoints = 100, kLeastPoints = -99;

// The 18,180 cells in the data tail's block order, and back.
std::vector<int16_t> tableBlock(const ScoreTables& tables);
void setTableBlock(ScoreTables& tables, const std::vector<int16_t>& block);
// The table of each cell, in block order.
const std::vector<TableId>& tableBlockTables();

// The line counts of the five documents, in their order of storage.
namespace DocumentLines {
constexpr int EntryForm = 57, ScoringSheet = 58, CertificateRequest = 58, AnnualRecord = 58, Booklet = 691;
}  // namespace DocumentLines
constexpr int kDocumentLines = DocumentLines::EntryForm + DocumentLines::ScoringSheet +
                               DocumentLines::CertificateRequest + DocumentLines::AnnualRecord +
                               DocumentLines::Booklet;  // 922

struct DocumentTexts {
    std::vector<std::string> entryFormText = std::vector<std::string>(DocumentLines::EntryForm);
    std::vector<std::string> scoringSheetText = std::vector<std::string>(DocumentLines::ScoringSheet);
    std::vector<std::string> certificateRequestText = std::vector<std::string>(DocumentLines::CertificateRequest);
    std::vector<std::string> annualRecordText = std::vector<std::string>(DocumentLines::AnnualRecord);
    std::vector<std::string> bookletText = std::vector<std::string>(DocumentLines::Booklet);
};

// The five documents in their order of storage.
constexpr std::vector<std::string> DocumentTexts::*kStoredDocuments[] = {
    &DocumentTexts::entryFormText, &DocumentTexts::scoringSheetText, &DocumentTexts::certificateRequestText,
    &DocumentTexts::annualRecordText, &DocumentTexts::bookletText};

// A failed operation, by its numeric error code; the error trap or a local
// handler catches it.
struct Failure : std::runtime_error {
    int code;
    std::string reason;  // what went wrong in words; empty where only the code is known
    explicit Failure(int code) : std::runtime_error("error " + std::to_string(code)), code(code) {}
    // With what went wrong in words, for a line after the screen has gone.
    Failure(int code, const std::string& why) : std::runtime_error(why), code(code), reason(why) {}
};

// Why an operation failed, in the words that every message of the program
// uses: the failure's own, or what its code means. Safe to echo to a terminal.
std::string failureReason(const Failure& failure);

namespace ErrorCode {
constexpr int OutOfMemory = 7;
constexpr int DeviceTimeout = 24, DeviceFault = 25, OutOfPaper = 27, DeviceIo = 57;
constexpr int FileNotFound = 53, DiskFull = 61, InputPastEnd = 62, BadFileName = 64, TooManyFiles = 67;
constexpr int PermissionDenied = 70, DiskMediaError = 72, PathFileAccess = 75;
}  // namespace ErrorCode

inline bool isPrinterFailure(int code) {
    return code == ErrorCode::DeviceTimeout || code == ErrorCode::DeviceFault || code == ErrorCode::OutOfPaper ||
           code == ErrorCode::DeviceIo;
}
