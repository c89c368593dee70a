// The error code an operation fails with, for the tests of failures.
#pragma once

#include <functional>

#include "records.h"

// The code of the Failure the operation throws; 0 when it succeeds.
inline int failureCode(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Failure& f) {
        return f.code;
    }
    return 0;
}
