// Any text through the number reader and the rounding, as the entry fields
// use them: a finite number no larger than its digits allow, rounded to the
// nearest whole number without overflow.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = readLeadingNumber(text);
    if (std::isnan(value)) std::abort();
    std::size_t digits = 0;
    for (char ch : text) digits += ch >= '0' && ch <= '9';
    if (digits < 300 && !std::isfinite(value)) std::abort();
    long whole = roundHalfEven(value);
    if (std::fabs(value) < 1e15 && std::fabs(static_cast<double>(whole) - value) > 0.5) std::abort();
    return 0;
}
