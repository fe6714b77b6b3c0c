#pragma once
// An import table filled in memory, as a load of a worksheet with the given cells would fill it.

#include <string>
#include <vector>

#include "core/xlsx/classGridExcelData.h"

// Sheet rows from the first one; "" leaves a cell out. The table gets the default marks of a
// load (name row 1, time column 1, first data row 2) and its parameter list.
void LoadRows(TLoadData& table, const std::vector<std::vector<std::string>>& rows);
