#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/sheet_rows.h"
#include "symbology/list_encoding.h"

// A CSV file's text as a spreadsheet program wrote it, ready to split: without its
// byte-order mark, in UTF-8 or in Big5 as it stands. UTF-16 with its mark (a spreadsheet's
// "Unicode text") becomes UTF-8; otherwise the encoding is guessed as a list's is, unless
// asked for. Throws AppError naming the file (Big5 name) and the row, the text split at
// separator, for UTF-16 with a surrogate out of its pair or an odd last byte.
struct CsvText {
    std::string bytes;
    CellEncoding encoding;
};
CsvText CsvTextOf(std::string bytes, ListEncoding asked, const std::string& name, char separator);

// The columns a reader hands on (from 1); any other field is read past and left empty.
class KeptColumns {
public:
    KeptColumns() = default;  // none
    static KeptColumns First(int count);
    static KeptColumns Of(const std::vector<int>& columns);  // those named; 0 and below name none
    bool Has(int column) const {
        return column >= 1 && static_cast<std::size_t>(column) <= kept_.size() && kept_[static_cast<std::size_t>(column) - 1];
    }

private:
    std::vector<bool> kept_;
};

// Visits the records of the text that hold anything, fields split at separator (',' or
// '\t'), a quoted field holding separators, doubled quotes and line breaks; only the kept
// columns' cells are filled, and the cells end at the last kept one that holds anything.
// Throws AppError naming the file and the row for a quote out of place or never closed,
// and for a NUL byte (no text file).
void ReadCsvRows(std::string_view text, char separator, const std::string& name, const RowVisitor& visit,
                 const KeptColumns& kept);
