// A table's measurement written as the printed pages and the typed entries
// write it: 12, 5'10", 1:05.
#pragma once

#include <string>

#include "table_shape.h"

// The measurement is in the table's smaller unit (repetitions, inches,
// seconds).
std::string measurementLabel(Measure measure, int measurement);
inline std::string measurementLabel(const TableShape& shape, int measurement) {
    return measurementLabel(shape.measure, measurement);
}
