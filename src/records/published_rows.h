// The published rows of the point tables: the measurements that each printed
// page lists, in printing order. The table sources are written as these
// pages, and the printouts print them.
#pragma once

#include <vector>

#include "table_shape.h"

// In the table's smaller unit (repetitions, inches, seconds); the gender is
// not read for a table without one.
const std::vector<int>& publishedRows(TableId table, int gender);
