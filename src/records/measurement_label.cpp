// Measurements as text.
#include "measurement_label.h"

std::string measurementLabel(Measure measure, int m) {
    switch (measure) {
        case Measure::FeetInches:
            // Inches are not padded: 70 becomes 5'10" and 61 becomes 5'1".
            return std::to_string(m / kInchesPerFoot) + "'" + std::to_string(m % kInchesPerFoot) + "\"";
        case Measure::MinutesSeconds: {
            const int seconds = m % kSecondsPerMinute;
            // Seconds take two digits, so 65 becomes 1:05 and not 1:5.
            return std::to_string(m / kSecondsPerMinute) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
        }
        case Measure::Count:
            // A count has no parts and leaves the switch to be written as a plain number.
            break;
    }
    return std::to_string(m);
}
