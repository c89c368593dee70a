// A spreadsheet cell's value as the spreadsheet shows it and saves it as
// CSV: numbers in plain decimals (never 1.5E-3), times as h:mm:ss.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A number as CSV from the spreadsheet writes it: up to 15 significant
// digits, no exponent ("0.00138888888888889", "65.3", "10").
std::string shownNumber(double value);
// A number kept as text by the file ("10", "4.5138888888888888E-2"), shown
// so; the text itself when it is no number.
std::string shownNumber(std::string_view text);
// A time kept as its fraction of a day, as [h]:mm:ss with the fraction of a
// second it has ("0:02:00", "1:05:00", "0:01:05.3").
std::string shownTime(double days);
// An ISO 8601 duration as a spreadsheet keeps a time ("PT01H05M00S",
// "PT00H01M05.300S"), as a fraction of a day; nothing for any other text.
std::optional<double> durationDays(std::string_view text);
