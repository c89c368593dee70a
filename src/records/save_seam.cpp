// The program's side of the save seam: nothing fails. Weak, so that the
// tests' definitions take their place when they are linked.
#include "save_seam.h"

__attribute__((weak)) int injectedStepFault(SaveStep) { return 0; }
__attribute__((weak)) int injectedWriteFault(uint64_t) { return 0; }
