// F3 on the class screen: the list written back whole through the output
// writer, after saying that a spreadsheet has the file open, and merged cell
// by cell with the file when something else saved it since it was opened.
#include "class_view.h"
#include "output_file.h"
#include "shown_text.h"

namespace {

bool writeList(ClassView& v, ClassFile& list) {
    OutputFile out;
    std::string why;
    if (out.open(v.path, why)) {
        list.write(v.p.tables, v.modifiedTables(), [&](std::string_view piece) { out.write(piece); });
        if (out.finish(why)) return true;
    }
    askInBox(v, {"The class was not saved: " + shownText(v.path, 60) + ": " + why, "", "<Esc>=Back to the class"},
             "\x1b");
    return false;
}

enum class Merge { Merged, Refused, NotLinedUp };

// This copy's typed cells laid over the file as it now stands; the cells
// both changed keep this copy's, counted in `both`.
Merge mergeInto(ClassView& v, ClassFile& theirs, int& both) {
    std::string why;
    bool missing = false;
    std::unique_ptr<ClassFileBytes> bytes = openClassFileBytes(v.path, why, missing);
    if (!bytes || theirs.open(std::move(bytes))) return Merge::Refused;
    if (theirs.header() != v.file.header() || theirs.rows() != v.file.rows() || v.file.reordered())
        return Merge::NotLinedUp;
    both = 0;
    for (const auto& [row, cell] : v.file.typedCells()) {
        const std::string ours = v.file.cell(row, cell), base = v.file.openedCell(row, cell);
        const std::string now = theirs.cell(row, cell);
        if (now == ours) continue;
        both += now != base;
        theirs.setCell(row, cell, ours);
    }
    return Merge::Merged;
}

// Whether the file was changed on disk and what became of the save: false
// when nothing was written.
bool saveOverChanged(ClassView& v, bool& written) {
    const std::string name = shownFileName(v.path);
    ClassFile theirs;
    int both = 0;
    switch (mergeInto(v, theirs, both)) {
        case Merge::Merged:
            if (!writeList(v, theirs)) return false;
            written = true;
            // The merged file is the list from now on.
            v.file = std::move(theirs);
            if (std::unique_ptr<ClassFileBytes> again = [&] {
                    std::string why;
                    bool missing = false;
                    return openClassFileBytes(v.path, why, missing);
                }())
                v.file.open(std::move(again));
            v.columns = gridColumns(v.file);
            // Without the file's name, which the title shows, to fit the line.
            v.message = both ? "Merged with the changes on disk; " + std::to_string(both) +
                                   " cell(s) changed on both keep this copy's."
                             : "Merged cell by cell with the changes made on disk.";
            return true;
        case Merge::Refused:
        case Merge::NotLinedUp:
            break;
    }
    const char key = askInBox(v,
                              {name + " was changed on disk since it was opened, and its rows no longer line up "
                                      "with this copy's, so the two cannot be merged cell by cell.",
                               "", "<O>=Overwrite it with this copy  <Esc>=Do not save"},
                              "O\x1b");
    if (key != 'O' || !writeList(v, v.file)) return false;
    written = true;
    return true;
}

}  // namespace

bool saveClassFile(ClassView& v) {
    if (!mayChange(v)) return false;
    const std::string name = shownFileName(v.path);
    if (const std::optional<std::string> who = spreadsheetLock(v.path)) {
        const std::string by = who->empty() ? "" : " (by " + shownText(*who, 30) + ")";
        if (askInBox(v,
                     {name + " is open in a spreadsheet" + by +
                          ". It will not show this save, and saving it there would write its own copy over this one.",
                      "", "<S>=Save anyway  <Esc>=Do not save"},
                     "S\x1b") != 'S')
            return false;
    }
    const std::optional<FileStamp> now = fileStamp(v.path);
    bool written = false;
    if (now != v.stamp) {
        if (!saveOverChanged(v, written)) return false;
    } else if (!writeList(v, v.file)) {
        return false;
    } else {
        written = true;
        v.message = "Saved " + name + ".";
    }
    const std::optional<FileStamp> saved = fileStamp(v.path);
    // Written in place (a file with other links): the rows must be read from the new bytes.
    if (saved && v.stamp && saved->inode == v.stamp->inode && saved->device == v.stamp->device) {
        std::string why;
        bool missing = false;
        if (std::unique_ptr<ClassFileBytes> again = openClassFileBytes(v.path, why, missing))
            v.file.open(std::move(again));
    }
    v.stamp = saved;
    v.file.markSaved();
    recountFigures(v);
    return written;
}
