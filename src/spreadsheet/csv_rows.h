#pragma once
#include <string>
#include <string_view>

#include "spreadsheet/sheet_rows.h"
#include "symbology/list_encoding.h"

// A CSV file's text as a spreadsheet program wrote it, ready to split: without its
// byte-order mark, in UTF-8 or in Big5 as it stands. UTF-16 with its mark (a spreadsheet's
// "Unicode text") becomes UTF-8; otherwise the encoding is guessed as a list's is, unless
// asked for. Throws AppError naming the file (Big5 name) for UTF-16 that does not decode.
struct CsvText {
    std::string bytes;
    CellEncoding encoding;
};
CsvText CsvTextOf(std::string bytes, ListEncoding asked, const std::string& name);

// Visits the records of the text, fields split at separator (',' or '\t'), a quoted field
// holding separators, doubled quotes and line breaks. Throws AppError naming the file and
// the row for a quote out of place or never closed, and for a NUL byte (no text file).
void ReadCsvRows(std::string_view text, char separator, const std::string& name, const RowVisitor& visit);
