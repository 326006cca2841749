#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "symbology/entries.h"

struct LabelsOptions;

// A list read from FILE, and how a message names each entry of it (by its place in FILE).
struct ListInput {
    std::vector<std::string> entries;
    EntryPlaces placeOf;
};

// FILE read as the spreadsheet its extension names, with the columns, header and sheet asked
// for; cut descriptions are told on err. Throws FileError, or AppError naming the cell.
ListInput ReadSheetInput(const LabelsOptions& o, std::ostream& err);
