#include "commandline/sheet_input.h"

#include <memory>

#include "commandline/labels_options.h"
#include "spreadsheet/spreadsheet.h"
#include "text/big5.h"

ListInput ReadSheetInput(const LabelsOptions& o, std::ostream& err) {
    const Spreadsheet sheet(o.operand, *SpreadsheetKind(o.operand), Utf8ToBig5Lossy(o.operand), o.encoding);
    auto list = std::make_shared<SheetEntries>(sheet.Entries(o.sheet));
    if (!list->cutDescriptionRows.empty())
        err << "varrick-labels: " << Big5ToUtf8(list->CutDescriptionWarning()) << '\n';
    ListInput input{std::move(list->entries), {}};
    // Only the rows stay behind, to name an entry by.
    input.placeOf = [list](std::size_t i) { return list->Place(i); };
    return input;
}
