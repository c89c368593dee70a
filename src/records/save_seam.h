// The seam through which the tests make a step of a save fail
// (tests/support/injected_faults.h). In the program every step goes ahead:
// both give 0; the tests link their own, which give the errno a step is to
// fail with.
#pragma once

#include <cstdint>

#include "program_file.h"

int injectedStepFault(SaveStep step);
// Before each write into the new copy, at the byte it starts at.
int injectedWriteFault(uint64_t at);
