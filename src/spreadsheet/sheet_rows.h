#pragma once
#include <functional>
#include <string>
#include <vector>

// How a sheet's cells are spelt as they are read: a CSV file's bytes may be Big5 as they
// stand, while a workbook, and a CSV file in UTF-8, are UTF-8.
enum class CellEncoding { Big5, Utf8 };

// One row as read: its number in the sheet (from 1, as the spreadsheet shows it, a blank
// row counted) and its cells from column A on, an empty cell empty. A row that holds
// nothing is not visited. Returns false to stop.
using RowVisitor = std::function<bool(int row, const std::vector<std::string>& cells)>;

// The largest sheet a spreadsheet program makes, and so the most a file may claim.
inline constexpr int kMostSheetRows = 1048576;
inline constexpr int kMostSheetColumns = 16384;

// A column as a spreadsheet heads it: 1 is A, 27 is AA.
std::string ColumnLetters(int column);
