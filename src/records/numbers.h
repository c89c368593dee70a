// Reading the numbers a user types, and rounding them to whole numbers.
#pragma once

#include <string_view>

// The number at the start of the text: optional sign, digits, optional point
// and digits. Reading stops at the first other character; leading blanks are
// skipped, and a text with no digits (empty, "-", ".") reads as 0.
double readLeadingNumber(std::string_view text);

// The nearest whole number, halves going to the even neighbour: 2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2.
long roundHalfEven(double value);
