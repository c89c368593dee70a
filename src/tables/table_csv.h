// The seven point tables as one CSV file, so that norms can be handed from
// one copy of the program to another: a header row, then one row per table,
// gender and measurement, with the points for the ages 5 to 17, Coll and Meet.
// Tables and measurements are named as the program shows them (Sit-Ups,
// Long-Jump; 12, 5'10", 1:05).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "csv_reader.h"
#include "ksm.h"

// Every cell, rows in block order, lines ended by LF.
std::string tablesToCsv(const ScoreTables& tables);

// Reads every cell from such a file, or from one a spreadsheet saved again
// (CsvReader: a byte-order mark, semicolons, CR LF, spaces around values);
// rows may come in any order, and blank lines may follow the last row. All
// or nothing: on a fault the tables are left as they were. A file must hold
// every row once, with whole numbers of points that a cell can be given
// (kLeastPoints to kMostPoints).
std::optional<CsvFault> tablesFromCsv(std::string_view text, ScoreTables& tables);
