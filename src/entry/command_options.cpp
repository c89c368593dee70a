// Reading the command line: every option the program takes, in one table,
// read by the C library's getopt_long as the system's own tools read theirs.
#include <getopt.h>

#include <algorithm>

#include "command_line.h"
#include "shown_text.h"

namespace {

using Action = CommandLine::Action;

struct Wrong {
    std::string reason;
};

// One option. It either asks for an action of its own (`goesWith` empty) or
// changes how one of the actions in `goesWith` is carried out; `value` says
// what its value is, for "needs ..." (null when it takes none).
struct Option {
    const char* name;  // without the dashes
    char letter;       // the short form, 0 for none
    const char* value;
    Action asks;
    std::vector<Action> goesWith;
    void (*take)(CommandLine& command, const std::string& value);
};

constexpr char kFileName[] = "a file name", kValue[] = "a value";

// What each option sets from its value.
void takeNoMouse(CommandLine& c, const std::string&) { c.mouse = false; }
void takeTablesFile(CommandLine& c, const std::string& value) { c.file = value; }
void takeClassList(CommandLine& c, const std::string& value) { c.classOptions.input = value; }
void takeClassTemplate(CommandLine& c, const std::string&) { c.classOptions.classTemplate = true; }
void takeOutput(CommandLine& c, const std::string& value) { c.classOptions.output = value; }
void takePrint(CommandLine& c, const std::string&) { c.classOptions.print = true; }
void takePrintTo(CommandLine& c, const std::string& value) { c.classOptions.printTo = value; }
void takeSchool(CommandLine& c, const std::string& value) { c.classOptions.school = value; }
void takeSheet(CommandLine& c, const std::string& value) { c.classOptions.sheet = value; }

void takeSeason(CommandLine& c, const std::string& value) {
    const std::pair<const char*, Season> seasons[] = {
        {"fall", Season::Fall}, {"winter", Season::Winter}, {"final", Season::Final}};
    for (const auto& [name, season] : seasons)
        if (value == name) c.classOptions.season = season;
    if (c.classOptions.season == Season::None)
        throw Wrong{"--season is fall, winter or final, not '" + shownText(value) + "'"};
}

void takeModifiedTables(CommandLine& c, const std::string& value) {
    if (value != "on" && value != "off") throw Wrong{"--modified-tables is on or off, not '" + shownText(value) + "'"};
    c.classOptions.modifiedTables = value == "on";
}

// Every option the program takes, a row each. A new one is a row here, a
// line of the usage text and of the manual page and, when it asks for an
// action of its own, its case in runCommandLine.
const std::vector<Option>& options() {
    using enum CommandLine::Action;
    // A row an option: its long name, its letter, what its value is called,
    // the action it asks for, the actions it goes with and what it sets.
    // clang-format off
    static const std::vector<Option> table = {
        {"help",            'h', nullptr,   Help,          {},                          nullptr},
        {"version",         'V', nullptr,   Version,       {},                          nullptr},
        {"no-mouse",        0,   nullptr,   RunProgram,    {RunProgram},                takeNoMouse},
        {"export-tables",   0,   kFileName, ExportTables,  {},                          takeTablesFile},
        {"import-tables",   0,   kFileName, ImportTables,  {},                          takeTablesFile},
        {"score-class",     0,   kValue,    ScoreClass,    {},                          takeClassList},
        {"class-template",  0,   nullptr,   ClassTemplate, {},                          takeClassTemplate},
        {"output",          'o', kValue,    RunProgram,    {ScoreClass, ClassTemplate}, takeOutput},
        {"modified-tables", 0,   kValue,    RunProgram,    {ScoreClass},                takeModifiedTables},
        {"print",           0,   nullptr,   RunProgram,    {ScoreClass},                takePrint},
        {"print-to",        0,   kValue,    RunProgram,    {ScoreClass},                takePrintTo},
        {"school",          0,   kValue,    RunProgram,    {ScoreClass},                takeSchool},
        {"season",          0,   kValue,    RunProgram,    {ScoreClass},                takeSeason},
        {"sheet",           0,   kValue,    RunProgram,    {ScoreClass},                takeSheet},
    };
    // clang-format on
    return table;
}

// getopt_long's code for the option at `index`: its letter, or a number
// past every character for one without.
constexpr int kFirstLongCode = 256;
int codeOf(std::size_t index) {
    const char letter = options()[index].letter;
    return letter != 0 ? letter : kFirstLongCode + static_cast<int>(index);
}

const Option* optionWithCode(int code) {
    for (std::size_t i = 0; i < options().size(); ++i)
        if (codeOf(i) == code) return &options()[i];
    return nullptr;
}

std::string dashed(const Option& o) { return std::string("--") + o.name; }

// What is wrong with `word`, an option getopt_long did not take.
std::string unknownOption(const std::string& word) {
    const std::string name = word.substr(0, word.find('=')).substr(word.starts_with("--") ? 2 : 0);
    std::vector<std::string> matches;
    for (const Option& o : options())
        if (!name.empty() && std::string_view(o.name).starts_with(name)) matches.push_back(dashed(o));
    if (word.starts_with("--") && matches.size() > 1) {
        std::string list;
        for (std::size_t i = 0; i < matches.size(); ++i)
            list += (i == 0 ? "" : i + 1 == matches.size() ? " or " : ", ") + matches[i];
        return "option '" + shownText(word.substr(0, word.find('='))) + "' is ambiguous: " + list;
    }
    return "unknown option '" + shownText(word) + "'";
}

// The arguments in the order given; what getopt_long finds wrong is thrown.
struct Reading {
    std::vector<std::pair<const Option*, std::string>> options;
    std::vector<std::string> operands;
};

Reading readArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"ksm"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // "-": operands come back in their place, whatever POSIXLY_CORRECT says;
    // ":": a missing value is told apart from an unknown option.
    std::string letters = "-:";
    std::vector<option> longs;
    for (std::size_t i = 0; i < options().size(); ++i) {
        const Option& o = options()[i];
        longs.push_back({o.name, o.value ? required_argument : no_argument, nullptr, codeOf(i)});
        if (o.letter != 0) letters += std::string(1, o.letter) + (o.value ? ":" : "");
    }
    longs.push_back({});

    Reading reading;
    const int argc = static_cast<int>(words.size());
    optind = 0;  // glibc: start afresh
    opterr = 0;  // its messages are ours to word
    for (int code; (code = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr)) != -1;) {
        const Option* o = optionWithCode(code == '?' || code == ':' ? optopt : code);
        if (code == 1) {
            reading.operands.push_back(optarg);
        } else if (code == ':') {
            throw Wrong{dashed(*o) + " needs " + o->value};
        } else if (code == '?') {
            // An option of ours given a value it does not take, or one not ours.
            const bool withValue = o != nullptr && words[optind - 1].starts_with("--");
            throw Wrong{withValue     ? dashed(*o) + " takes no value"
                        : optopt != 0 ? unknownOption(std::string("-") + static_cast<char>(optopt))
                                      : unknownOption(words[optind - 1])};
        } else {
            if (o->value && *optarg == '\0') throw Wrong{dashed(*o) + " needs " + o->value};
            reading.options.emplace_back(o, o->value ? optarg : "");
        }
    }
    reading.operands.insert(reading.operands.end(), words.begin() + optind, words.end());
    return reading;
}

// Which action the options ask for, with each option's value taken.
CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    const Reading reading = readArguments(arguments);
    CommandLine command;
    const Option* action = nullptr;
    for (const auto& [o, value] : reading.options) {
        if (!o->goesWith.empty()) continue;
        if (action == o) throw Wrong{dashed(*o) + " is given twice"};
        if (action) throw Wrong{dashed(*action) + " and " + dashed(*o) + " go one at a time"};
        action = o;
        command.action = o->asks;
    }
    for (const auto& [o, value] : reading.options) {
        const std::vector<Action>& with = o->goesWith;
        if (!with.empty() && std::find(with.begin(), with.end(), command.action) == with.end()) {
            if (action) throw Wrong{dashed(*o) + " does not go with " + dashed(*action)};
            std::string names;
            for (const Option& a : options())
                if (a.goesWith.empty() && std::find(with.begin(), with.end(), a.asks) != with.end())
                    names += (names.empty() ? "" : " or ") + dashed(a);
            throw Wrong{dashed(*o) + " goes with " + names};
        }
        if (o->take) o->take(command, value);
    }
    // The one argument that is not an option: the class file the screen opens.
    const std::vector<std::string>& operands = reading.operands;
    const std::size_t operandsTaken = command.action == Action::RunProgram ? 1 : 0;
    if (operands.size() > operandsTaken)
        throw Wrong{"unexpected argument '" + shownText(operands[operandsTaken]) + "'"};
    if (!operands.empty()) {
        if (operands[0].empty()) throw Wrong{"the class file's name is empty"};
        command.classFile = operands[0];
    }
    if (command.action == Action::ScoreClass || command.action == Action::ClassTemplate) {
        const std::string wrong = wrongClassOptions(command.classOptions);
        if (!wrong.empty()) throw Wrong{wrong};
    }
    return command;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    try {
        return readCommandLine(arguments);
    } catch (const Wrong& w) {
        CommandLine wrong;
        wrong.action = Action::Wrong;
        wrong.reason = w.reason;
        return wrong;
    }
}
