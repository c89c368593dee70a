// The class screen's keys beyond the ones the PC names, and the finding and
// sorting they run.
#pragma once

#include <cstdint>

#include "class_view.h"

constexpr uint8_t kCtrlHome = 119, kCtrlEnd = 117;
constexpr uint8_t kPrintKey = 63, kSortKey = 64, kNextProblemKey = 65;  // F5, F6, F7
// Ctrl-Z stops the program for the shell, as everywhere in it.
constexpr uint8_t kCtrlR = 18, kCtrlU = 21;
// The class's figures are counted on by each tick for this long, and by at
// least so many rows (all of a class, whatever the machine's speed), so
// that keys are not kept waiting by a long list.
constexpr double kFiguresSecondsPerTick = 0.004;
constexpr int kFiguresRowsPerTick = 500, kFiguresRowsAtATime = 100;

// `/`: the next pupil whose name holds the text typed, from the row after the cursor's.
void findPupil(ClassView& view);
// F6: the file's order, then by name, by total (highest first), by award.
void sortClass(ClassView& view);
// F7: the next cell refused, or a gender, age or result left empty.
void nextProblem(ClassView& view);
