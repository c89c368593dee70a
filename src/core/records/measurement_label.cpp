// Measurements as text.
#include "measurement_label.h"

// Here m counts the smaller unit: with 12 to the major, 70 becomes 5'10", and with 60, 65 becomes
// 1:05. The division runs for counts too, so unitsPerMajor must never be 0.
std::string measurementLabel(const TableShape& shape, int m) {
    const int major = m / shape.unitsPerMajor(), minor = m % shape.unitsPerMajor();
    switch (shape.measure) {
        case Measure::FeetInches:
            return std::to_string(major) + "'" + std::to_string(minor) + "\"";
        case Measure::MinutesSeconds:
            return std::to_string(major) + ":" + (minor < 10 ? "0" : "") + std::to_string(minor);
        case Measure::Count:
            break;
    }
    return std::to_string(m);
}
