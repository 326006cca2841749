#pragma once
#include "ui/dialogs.h"

// The real modal dialogs, over the application's active window.
class QtDialogs : public Dialogs {
public:
    void Warning(const std::string& text, const std::string& title) override;
    void Error(const std::string& text, const std::string& title) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) override;
    std::optional<std::string> OpenFile() override;
    std::optional<std::string> SaveFile(const std::string& title) override;
    bool PrinterSetup() override;
    std::optional<PrintChoice> AskPrint(int pageCount) override;
    std::unique_ptr<Progress> StartProgress(const std::string& text) override;
    std::optional<StockChoice> ChooseStock(const StockCatalogue& catalogue, const StockChoice& current,
                                           StockFit& fit) override;
    // In list_dialogs.cpp.
    UnsavedAnswer AskUnsaved(const std::string& text, const std::string& title) override;
    std::optional<ListSaveChoice> SaveList() override;
    std::optional<SheetChoice> ChooseSheetColumns(const Spreadsheet& sheet, const SheetChoice& current) override;
    std::optional<SerialChoice> AskSerialRun(const SerialChoice& initial, const SerialPreview& preview) override;
};
