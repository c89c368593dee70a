// The tests' side of the save seam (src/records/save_seam.h).
#include "injected_faults.h"

#include "save_seam.h"

namespace {

// The hooks of the InjectedFaults that lives, one at a time.
struct Hooks {
    std::function<int(SaveStep)> beforeStep;
    std::function<int(uint64_t)> beforeWrite;
};
Hooks& hooks() {
    static Hooks active;
    return active;
}

}  // namespace

InjectedFaults::InjectedFaults(std::function<int(SaveStep)> beforeStep, std::function<int(uint64_t)> beforeWrite) {
    hooks() = {std::move(beforeStep), std::move(beforeWrite)};
}

InjectedFaults::~InjectedFaults() { hooks() = {}; }

int injectedStepFault(SaveStep step) { return hooks().beforeStep ? hooks().beforeStep(step) : 0; }
int injectedWriteFault(uint64_t at) { return hooks().beforeWrite ? hooks().beforeWrite(at) : 0; }
