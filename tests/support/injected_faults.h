// Faults injected into the saves of this process while an InjectedFaults
// lives: before each step, and before each write into the new copy with
// the byte it starts at, a hook returns the errno that fails it, or 0.
#pragma once

#include <cstdint>
#include <functional>

#include "program_file.h"

class InjectedFaults {
public:
    explicit InjectedFaults(std::function<int(SaveStep)> beforeStep, std::function<int(uint64_t at)> beforeWrite = {});
    ~InjectedFaults();
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;
};
