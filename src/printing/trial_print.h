// One copy of the student scoring sheet through the forms box: the print run that main
// menu item 4 offers until the print menus take its place.
#pragma once

#include "ksm.h"

void printTrialRun(Program& program);
