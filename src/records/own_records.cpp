// The user's own records file: where it is, whether it is used, and taking
// it over the program file's records at start-up.
#include "own_records.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "program_file.h"
#include "tail_merge.h"

namespace {

// One records file taken apart: the user's values, and the program file's values they were last
// merged with.
struct Kept {
    Settings settings, baseSettings;
    std::vector<int16_t> block, baseBlock;
};

// `bytes` must be a whole records file: a shorter one can make `substr` throw `std::out_of_range`.
// `takeOwnRecords` checks the length first, and `ProgramFilePatch::read` does so before it calls
// the merge.
Kept keptIn(std::string_view bytes) {
    std::string_view base = bytes.substr(kTextSectionOffset);
    return {settingsFromBytes(bytes), settingsFromBytes(base), tableBlockFromBytes(bytes.substr(kSettingsBytes)),
            tableBlockFromBytes(base.substr(kSettingsBytes))};
}

// An unset or empty HOME falls back to the password entry of the effective user; with neither, the
// result is empty.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

ScoreTables tablesOf(const std::vector<int16_t>& block) {
    ScoreTables tables;
    setTableBlock(tables, block);
    return tables;
}

// The file brought up to the program file's records: `kept` merged over
// them, those as its new base.
std::string broughtUp(const Kept& kept, const Settings& system, const std::vector<int16_t>& systemBlock,
                      SavedOver* keptOver) {
    // A three-way merge: the base tells which side changed a value. `keptOver` may be null when
    // nobody needs the list of conflicts.
    const Settings settings = mergeSettings(kept.baseSettings, kept.settings, system, keptOver);
    const std::vector<int16_t> block = mergeTableBlocks(kept.baseBlock, kept.block, systemBlock, keptOver);
    return ownRecordsBytes(settings, tablesOf(block), system, tablesOf(systemBlock));
}

}  // namespace

std::string ownRecordsPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over for the home folder.
    const std::string folder = data && data[0] == '/' ? std::string(data) : homeFolder() + "/.local/share";
    return folder + "/ksm/records";
}

bool keepsOwnRecords(const std::string& programPath) {
    struct stat st {};
    if (::stat(programPath.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return false;
    // Replacing by rename needs a new entry in the folder, so write and search rights there count
    // as well as those on the file.
    return ::access(programPath.c_str(), W_OK) != 0 || ::access(folderOf(programPath).c_str(), W_OK | X_OK) != 0;
}

std::string ownRecordsBytes(const Settings& settings, const ScoreTables& tables, const Settings& baseSettings,
                            const ScoreTables& baseTables) {
    return settingsBytes(settings) + tableBlockBytes(tables) + settingsBytes(baseSettings) +
           tableBlockBytes(baseTables);
}

void takeOwnRecords(Records& p, const std::string& path) {
    p.ownRecords = true;
    p.recordsPath = path;
    // Copied before the merge below overwrites `settings` and `tables`, since the program file's
    // own values become the new base.
    p.systemSettings = p.settings;
    p.systemTables = p.tables;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return;  // made at the first save
        throw Failure(fileErrorCode(errno), "cannot read " + path + ": " + std::strerror(errno));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != kOwnRecordsBytes)
        throw Failure(ErrorCode::InputPastEnd, "the records file " + path + " is damaged (" +
                                                   std::to_string(bytes.size()) + " bytes, not " +
                                                   std::to_string(kOwnRecordsBytes) + ")");
    const Kept kept = keptIn(bytes);
    const std::vector<int16_t> systemBlock = tableBlock(p.systemTables);
    SavedOver keptOver;
    const std::string now = broughtUp(kept, p.systemSettings, systemBlock, &keptOver);
    p.settings = p.settingsBase = settingsFromBytes(now);
    setTableBlock(p.tables, tableBlockFromBytes(std::string_view(now).substr(kSettingsBytes)));
    p.tablesBase = p.tables;
    // Only the second halves, the bases, are compared. Say the base holds 5, the user 7 and the
    // program file now 6: the merge keeps 7 and the base becomes 6, so the file is written; at the
    // next start both bases hold 6 and this returns.
    if (now.compare(kTextSectionOffset, kTextSectionOffset, bytes, kTextSectionOffset, kTextSectionOffset) == 0) return;
    // The program file changed since: the file is brought up to it now, so
    // that a cell both changed is said this once.
    const Settings system = p.systemSettings;
    // `now` is as long as the file and goes in at offset 0, so the whole file is replaced. Passing
    // fresh bytes skips the program image check, which leaves the image and tail offset unused.
    // The merge runs again on the file as read under the lock, so a save made since the read above
    // is not lost; it passes no `keptOver`, as the conflicts are already collected.
    ProgramFilePatch patch(
        path, {}, 0, 0, now,
        [system, systemBlock](std::string_view file) { return broughtUp(keptIn(file), system, systemBlock, nullptr); },
        ownRecordsBytes(p.systemSettings, p.systemTables, p.systemSettings, p.systemTables));
    try {
        patch.carryOn();
    } catch (const Failure&) {
        // The merged records stay in `p` for this run, but the notice is not added.
        return;  // brought up at the next start instead
    }
    p.notices += keptOverText(keptOver, p.programPath);
}
