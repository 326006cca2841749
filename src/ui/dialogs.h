#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "printing/print_choice.h"
#include "spreadsheet/sheet_entries.h"
#include "threads/progress.h"
#include "ui/list_choices.h"
#include "ui/serial_choice.h"
#include "ui/stock_choice.h"

class Spreadsheet;
class StockCatalogue;

// The modal dialogs and message boxes the windows use. Every text is Big5. Windows
// take this interface, so tests can put a recorder in place of real modal boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Warning icon, one OK button.
    virtual void Warning(const std::string& text, const std::string& title) = 0;
    // Error icon, one OK button.
    virtual void Error(const std::string& text, const std::string& title) = 0;
    // A question with Yes and No; true on Yes.
    virtual bool Confirm(const std::string& text, const std::string& title) = 0;
    // One line of at most kInputQueryMaxBytes bytes; true and the text on OK.
    virtual bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) = 0;
    // The chosen file's path in the file system's encoding, or nothing when cancelled.
    virtual std::optional<std::string> OpenFile() = 0;
    // Where to save a document as PDF, or nothing when cancelled.
    virtual std::optional<std::string> SaveFile(const std::string& title) = 0;
    // Chooses the current printer and its paper, and keeps a queue's language in the user's
    // settings; false, and nothing changed, when cancelled. Throws FileError, nothing
    // changed, when the settings file cannot be written.
    virtual bool PrinterSetup() = 0;
    // The print dialog over the current printer for a document of pageCount pages,
    // its range preset to all of them: what the user chose, or nothing when cancelled.
    // The printer is left to print exactly the pages it is given.
    virtual std::optional<PrintChoice> AskPrint(int pageCount) = 0;
    // A progress window with a cancel button, titled text, for work that runs on this
    // thread or waits here for its workers; it shows only once the work takes a while.
    virtual std::unique_ptr<Progress> StartProgress(const std::string& text) = 0;
    // The label stock to lay labels out on, from the catalogue, opening on the current
    // choice: what the user chose, or nothing when cancelled. fit tells how much each
    // product holds; its narrow width comes back as the user left it.
    virtual std::optional<StockChoice> ChooseStock(const StockCatalogue& catalogue, const StockChoice& current,
                                                   StockFit& fit) = 0;
    // Save, discard or cancel, for entries not yet saved, with a box to stop asking.
    virtual UnsavedAnswer AskUnsaved(const std::string& text, const std::string& title) = 0;
    // Where to save the entry list and whether as UTF-8, or nothing when cancelled.
    virtual std::optional<ListSaveChoice> SaveList() = 0;
    // Which columns of a spreadsheet make the list, whether its first row is a header and, in
    // a workbook, which sheet: chosen over a preview of its first rows, opening on current.
    // What the user chose, or nothing when cancelled.
    virtual std::optional<SheetChoice> ChooseSheetColumns(const Spreadsheet& sheet, const SheetChoice& current) = 0;
    // A numbered run to add to the list, the dialog opening on initial and showing what
    // preview says of its fields as they change: what the user confirmed, or nothing.
    virtual std::optional<SerialChoice> AskSerialRun(const SerialChoice& initial, const SerialPreview& preview) = 0;
};

inline constexpr int kInputQueryMaxBytes = 255;
