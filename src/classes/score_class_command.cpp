// Reading the class-list options, scoring the list, writing it back and
// printing it.
#include "score_class_command.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "class_command_output.h"
#include "class_input.h"
#include "class_list.h"
#include "class_sheet.h"
#include "csv_file.h"
#include "csv_input.h"
#include "output_file.h"
#include "print_file_port.h"
#include "shown_text.h"
#include "table_transfer.h"
#include "workbook_source.h"

namespace {

// SIGINT or SIGTERM while the class prints: the run is cancelled as Esc
// cancels one on the screen, and the program ends with the signal's status.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void noteStopSignal(int signo) { stopSignal = signo; }

class StopSignals {
public:
    StopSignals() {
        struct sigaction note {};
        note.sa_handler = noteStopSignal;
        sigemptyset(&note.sa_mask);
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &note, &before_[i]);
    }
    ~StopSignals() {
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &before_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction before_[2]{};
};

bool writeOutput(const ClassOptions& o, const std::string& bytes, ClassCommandIo& io) {
    std::string why;
    if (o.output == kStandardStream) {
        io.out << bytes << std::flush;
        if (io.out) return true;
        why = "the standard output could not be written";
    } else if (writeOutputFile(o.output, bytes, why)) {
        return true;
    }
    io.err << "ksm: cannot write " << shownText(o.output, 200) << ": " << why << "\n";
    return false;
}

// What became of the run's job after it was cancelled.
std::string leftToPrint(PrinterPort& printer) {
    const std::vector<int> left = printer.uncancelled();
    if (left.empty()) return "nothing was left to print";
    const std::string id = std::to_string(left.front());
    return "print job " + id + " was cancelled but the print server did not confirm it: it may still print; " +
           "to stop it: cancel " + id;
}

// The failure's category in words: that of its code, unless the printer
// said what it is (a cancel, a refusal or a hold is no fault of the paper).
std::string troubleWords(PrintTrouble trouble, int code) {
    switch (trouble) {
        case PrintTrouble::Cancelled:
            return "the print job was cancelled at the print server";
        case PrintTrouble::Refused:
            return "the printer refuses jobs";
        case PrintTrouble::Held:
        case PrintTrouble::HeldByChoice:
            return "the print job is held";
        case PrintTrouble::ByCode:
            break;
    }
    return failureReason(Failure(code));
}

// A job left queued, held as the user's settings asked.
std::string heldJobText(int jobId) {
    const std::string id = std::to_string(jobId);
    return "print job " + id + " stays queued, held as your printer settings (lpoptions) ask; to print it: lp -i " +
           id + " -H resume";
}

std::string printerProblem(const Failure& f, PrintTrouble trouble) {
    std::string text = troubleWords(trouble, f.code) + " (error " + std::to_string(f.code) + ")";
    std::string reason = f.reason;
    if (reason.ends_with('.')) reason.pop_back();  // the box's sentence; here the line goes on
    if (!reason.empty()) text += ": " + shownText(reason, 200);
    return text;
}

// Each sheet's lines, handed on one sheet at a time.
using SheetOut = std::function<void(const std::vector<std::string>&)>;
using ClassSheets = std::function<void(const SheetOut&)>;

// The list read again, each pupil as the sheet shows them, a sheet printed
// as soon as it is full: a class of any size prints in the room of one sheet.
class SheetByRows : public ClassListListener {
public:
    SheetByRows(const ClassOptions& o, const Program& p, std::size_t pupils, const SheetOut& out)
        : form_(p.texts.scoringSheetText),
          school_(printableText(o.school)),
          season_(o.season),
          pages_(classSheetCount(pupils)),
          out_(out) {}
    void write(std::string_view) override {}
    void noColumn(const std::string&) override {}
    void refused(const ClassRefusal&) override {}
    void pupil(const ClassPupil& pupil, const std::vector<CsvCell>&) override {
        rows_.push_back({printableText(pupil.name), pupil});
        if (rows_.size() == kPupilsPerSheet) flush();
    }
    // The last sheet, or the one blank sheet of a class of none.
    void finish() {
        if (!rows_.empty() || page_ == 0) flush();
    }

private:
    static constexpr std::size_t kPupilsPerSheet = 20;
    void flush() {
        out_(classSheet(form_, rows_.data(), rows_.size(), school_, season_, ++page_, pages_));
        rows_.clear();
    }
    const std::vector<std::string>& form_;
    const std::string school_;
    const Season season_;
    const std::size_t pages_;
    std::size_t page_ = 0;
    const SheetOut& out_;
    std::vector<SheetPupil> rows_;
};

// The sheets through the printer channel, to the printer or into a file; 0,
// or the exit status with the reason said when they could not be.
int printClass(const ClassOptions& o, Program& p, const ClassSheets& sheets, ClassCommandIo& io) {
    PrintFilePort file;
    std::string why;
    if (!o.printTo.empty() && !file.open(o.printTo, why)) {
        io.err << "ksm: cannot write " << shownText(o.printTo, 200) << ": " << why << "\n";
        return 1;
    }
    if (!o.printTo.empty()) p.printer = &file;
    stopSignal = 0;  // before the handlers, so that no signal in between is lost
    const StopSignals signals;
    int heldJob = 0;
    try {
        PrinterChannel channel(p, PrinterProblems::GoToCaller);
        try {
            channel.sendSetup();
            sheets([&](const std::vector<std::string>& lines) {
                for (const std::string& line : lines) channel.sendLine(line);
                channel.formFeed();
            });
            channel.finishRun();
        } catch (const Failure& f) {
            // Said to have failed, the run must not print later on its own,
            // unless the user's own settings hold it: theirs to release.
            if (isPrinterFailure(f.code)) {
                heldJob = p.printer->trouble() == PrintTrouble::HeldByChoice ? p.printer->jobId() : 0;
                if (heldJob)
                    p.printer->endRun();
                else
                    p.printer->cancelRun();
            }
            throw;
        }
    } catch (const Failure& f) {
        if (!isPrinterFailure(f.code)) throw;
        const std::string inFull = p.printer->problemInFull();
        io.err << "ksm: the class was not printed: "
               << (inFull.empty() ? printerProblem(f, p.printer->trouble()) : shownText(inFull, 300)) << "; "
               << (heldJob ? heldJobText(heldJob) : leftToPrint(*p.printer)) << "\n";
        return 1;
    } catch (const PrintRunCancelled&) {
        const int signo = stopSignal;
        io.err << "ksm: the class was not printed: stopped by " << (signo == SIGINT ? "SIGINT" : "SIGTERM") << "; "
               << leftToPrint(*p.printer) << "\n";
        return 128 + signo;
    }
    if (!o.printTo.empty() && !file.finish(why)) {
        io.err << "ksm: cannot write " << shownText(o.printTo, 200) << ": " << why << "\n";
        return 1;
    }
    return 0;
}

// A console for a run without a screen: its waits take real time, no key
// is ever typed and nothing is shown, so that a print run waits for the
// printer as long as the printer takes.
class ShellBackend : public ConsoleBackend {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::optional<Key> nextKey(double deadline) override {
        // A stop signal is the Esc key of a run without a screen.
        if (stopSignal) return Key{KeyChar::Esc, 1};
        const double wait = deadline - now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (stopSignal) return Key{KeyChar::Esc, 1};
        return std::nullopt;
    }
    void present(const Frame&) override {}
};

class Silence : public Sound {
public:
    void tone(int, double) override {}
    void playBackground(const std::vector<Note>&) override {}
    void stopBackground() override {}
};

struct ShellProgram {
    ShellBackend backend;
    Silence sound;
    Console console{backend, sound};
    Program program{console};
};

int scoreClass(const ClassOptions& o, ClassCommandIo& io) {
    std::vector<int> badColumns;
    printableText(o.school, &badColumns);
    if (!badColumns.empty()) {
        io.err << "ksm: --school: character " << badColumns[0]
               << " cannot be printed: it is outside code page 437 or a control code\n";
        return 2;
    }
    const std::string shownInput = o.input == kStandardStream ? o.input : shownText(o.input, 200);
    ClassInput input;
    std::string why;
    int status = 0;
    if (!input.open(o.input, o.sheet, io.in, why, status)) {
        io.err << why << "\n";
        return status;
    }
    const bool spreadsheet = input.spreadsheet();
    ShellProgram shell;
    Program& p = shell.program;
    const std::optional<std::string> programPath = locateForCommand(io.locate, io.err);
    if (!programPath || !readRecords(p, *programPath, io.err)) return 1;
    p.printer = &io.printer;
    const Setting modified = o.modifiedTables ? Setting(*o.modifiedTables) : p.settings.modifiedTables;

    ScoredListOutput output;
    if (!output.open(o.output, io.out, why)) {
        io.err << "ksm: cannot write " << shownText(o.output, 200) << ": " << why << "\n";
        return 1;
    }
    // A class read from a file is printed from a second reading, a sheet at
    // a time; one from the standard input is kept for its sheets.
    ClassCommandListener listener(io.err, shownInput, output, o.printing(), spreadsheet);
    listener.keepSheet(o.printing() && !input.again());
    CsvReader reader(input.source());
    std::optional<CsvFault> fault = scoreClassList(reader, p.tables, modified, listener);
    if (!input.sheetFailure().empty()) fault = CsvFault{0, 0, input.sheetFailure()};
    if (!input.readFailure().empty()) {
        io.err << "ksm: cannot read " << shownText(o.input, 200) << ": " << input.readFailure() << "\n";
        return 1;
    }
    if (fault) {
        if (spreadsheet && !input.sheetName().empty())
            io.err << shownInput << " (sheet \"" << shownText(input.sheetName(), 60) << "\"): " << fault->message
                   << "\n";
        else if (spreadsheet)
            io.err << shownInput << ": " << fault->message << "\n";
        else
            io.err << shownInput << ":" << fault->line << ":" << fault->column << ": " << fault->message << "\n";
        if (!output.written())
            io.err << "ksm: nothing was scored\n";
        else if (!output.streamed())
            io.err << "ksm: scoring stopped there; " << shownText(o.output, 200) << " was left as it was\n";
        else if (output.finish(why))
            io.err << "ksm: scoring stopped there; the rows before it were written\n";
        else
            io.err << "ksm: scoring stopped there; " << why << "\n";
        return 2;
    }
    if (!output.finish(why)) {
        io.err << "ksm: cannot write " << shownText(o.output, 200) << ": " << why << "\n";
        return 1;
    }
    if (listener.pupils() == 0) io.err << shownInput << ": the list holds no pupils: no row below its header\n";
    ClassSheets sheets = [&](const SheetOut& out) {
        if (!input.again()) {
            for (const auto& sheet :
                 classSheets(p.texts.scoringSheetText, listener.sheet(), printableText(o.school), o.season))
                out(sheet);
            return;
        }
        ClassInput again;
        int ignored = 0;
        if (!again.open(o.input, o.sheet, io.in, why, ignored)) throw Failure(ErrorCode::FileNotFound, why);
        SheetByRows byRows(o, p, static_cast<std::size_t>(listener.pupils()), out);
        CsvReader rows(again.source());
        scoreClassList(rows, p.tables, modified, byRows);
        byRows.finish();
    };
    if (o.printing())
        if (const int printed = printClass(o, p, sheets, io)) return printed;
    return listener.refusedAny() ? 1 : 0;
}

}  // namespace

bool classPrintStopped() { return stopSignal != 0; }

std::string wrongClassOptions(const ClassOptions& o) {
    if (o.print && !o.printTo.empty()) return "--print and --print-to go one at a time";
    if (!o.printing() && (!o.school.empty() || o.season != Season::None))
        return "--school and --season go with --print or --print-to";
    return "";
}

int runClassCommand(const ClassOptions& o, ClassCommandIo io) {
    if (o.classTemplate) return writeOutput(o, classTemplate(), io) ? 0 : 1;
    return scoreClass(o, io);
}

std::string classUsageText() {
    return "  --score-class FILE    score a class list (CSV or tab-separated, - for\n"
           "                        standard input, or a spreadsheet file, .xlsx or\n"
           "                        .ods) and write it to standard output with each\n"
           "                        event's points, the total and the award added to\n"
           "                        every row; columns are found by their header names\n"
           "                        (units in brackets or after them, the usual other\n"
           "                        names) in the first row naming gender and age, an\n"
           "                        event without a column is said and exits 1, a row\n"
           "                        wider than its header is refused; a shuttle run is\n"
           "                        1:05 or seconds (65, 65.3); a time of day or day\n"
           "                        fraction is that time within 0:00-2:59, else the\n"
           "                        m:ss typed as h:mm; 1.10 is refused (write 1:10);\n"
           "                        UTF-8, or Windows-1252 when not valid UTF-8\n"
           "  -o, --output FILE     write the scored list to FILE instead\n"
           "      --modified-tables on|off   use the girls' modified tables or not\n"
           "                        for this run, whatever the setting is\n"
           "      --print           print the class on the Student Scoring Sheet\n"
           "      --print-to FILE   write those printer bytes to FILE instead\n"
           "      --school NAME     the school's name on the sheet\n"
           "      --season fall|winter|final   the season marked on the sheet\n"
           "      --sheet NAME      the sheet of a spreadsheet file, not its first\n"
           "  --class-template      write an empty class list with two example rows\n";
}
