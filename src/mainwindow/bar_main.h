#pragma once
#include <QPageLayout>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet.h"
#include "symbology/code39.h"
#include "symbology/edition.h"
#include "ui/serial_choice.h"
#include "ui/stock_choice.h"

class Dialogs;
class EntryListModel;
class EntryListView;
class ImageControl;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class StockCatalogue;
struct PrinterGeometry;
class TFmPreview;
class TSpinEdit;

// The main window: the sorted entry list, the label settings, the current entry's
// barcode and the buttons. Handlers read the controls, call the symbology and
// drawing code, and show the result; errors leave them as exceptions.
class TfmBarCode : public QWidget {
public:
    TfmBarCode(Edition edition, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmBarCode() override;

    // Controls, named as in the window's design.
    QFrame* Panel2;  // the right-hand panel of settings and buttons
    QPushButton* bbnExit;
    QPushButton* bbnPrinter;
    QPushButton* bbnOpen;
    QPushButton* bnnPrinterSetup;
    QFrame* Panel4;  // the list's panel
    QPushButton* btAdd;
    QPushButton* btDelete;
    EntryListView* moBarCode;
    QScrollArea* ScrollBox1;
    ImageControl* ImBarCode;
    QPushButton* Button1;
    TSpinEdit* SpinEdit1;  // narrow width on the pages, 0.1 mm
    TSpinEdit* SpinEdit2;  // bar length on the pages, 0.1 mm
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label2;
    TSpinEdit* SpinEdit3;  // FMaxChars
    QCheckBox* CheckBox1;  // the caption is drawn
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;      // the title
    QCheckBox* CheckBox2;  // the caption includes the value
    QFrame* stockBar;       // under both panels: the label stock the labels go on
    QLabel* stockCaption;
    QLabel* stockShown;     // the grid, or the product with its start and copies
    QCheckBox* checkCharacterBox;  // each symbol ends with its modulo-43 check character
    QCheckBox* checkInCaptionBox;  // and the caption shows it
    QPushButton* btStock;
    QPushButton* btSaveList;         // 儲存清單
    QStatusBar* statusLine;          // under the stock bar
    QCheckBox* duplicateWarningBox;  // the status line names values that repeat
    QCheckBox* askUnsavedBox;        // loading another list or leaving asks before unsaved entries go
    QLabel* unprintableShown;        // in the status line: how many entries the preview would refuse, and which
    QPushButton* btSerial;   // a numbered run added to the list
    QAction* serialAction;   // the same on the list's context menu

    // Handlers.
    void bbnOpenClick();
    // A list or a spreadsheet, by path in the file system's encoding, loaded as 載入 loads
    // the file chosen: from the command line, or from the file manager through the menu entry.
    void LoadFile(const std::string& path);
    void bbnExitClick();
    void bbnPrinterClick();
    void bnnPrinterSetupClick();
    void FormCreate();
    void CheckBox1Click();
    void btAddClick();
    void btDeleteClick();
    void MendEntryClick();  // F2, Enter or a double-click on the list: the current entry in 新增's dialog
    void ImBarCodeShow();
    void moBarCodeClick();
    void FormActivate();
    void Button1Click();
    void Button2Click();  // layout on the document of a running preview; bound to no control
    void btStockClick();  // chooses the label stock, the start, the copies and the queue's offset
    void btSerialClick();  // asks for a numbered run and adds it to the list
    void btSaveListClick();

    // Keeping the list (list_keeping.cpp). Whether the list may be replaced or left: true at
    // once when it holds nothing unsaved or the question is off, else as the user answers,
    // after saving the list when asked to.
    bool MayReplaceList();
    // A list read from a file takes the list's place once MayReplaceList allows it, counting as
    // saved; an empty one does not (the user is told, naming path). False when the list stays.
    // Every load ends with it; endedAtNulLine as the file's EntryList has it.
    bool TakeLoadedList(std::vector<std::string> entries, const std::string& path, int endedAtNulLine = 0);
    // Entries typed, generated, edited or deleted since the list was last loaded or saved.
    bool HasUnsavedEntries() const;
    // Says in the status line how many values repeat and which, unless that is turned off;
    // after every load, generation and addition.
    void ReportDuplicates();

    // The preview actions' steps.
    bool CheckSelection();  // false once its warning has been shown
    void LayoutLabels();    // the selected entries onto FPreview

    // What the preview and print actions read and do.
    Edition edition() const { return edition_; }
    Dialogs& dialogs() const { return dialogs_; }
    const std::vector<std::string>& Entries() const;
    std::vector<bool> SelectedEntries() const;  // one flag per entry, in list order
    void SelectAllEntries();                    // the click event does not fire
    int CurrentIndex() const;                   // the cursor's row, -1 for an empty list
    void ReadEntrySettings();                   // sets FMaxChars and FTitle
    int NarrowWidthSetting() const;             // SpinEdit1
    int BarLengthSetting() const;               // SpinEdit2
    bool CaptionShown() const;                  // CheckBox1
    bool ValueInCaption() const;                // CheckBox2
    CheckCharacter CheckSetting() const;        // checkCharacterBox
    bool CheckInCaption() const;                // checkInCaptionBox, with a check character
    void FocusList();
    // What the labels are laid out on: the grid, or a product of label stock.
    const StockChoice& Stock() const { return stock_; }

    // The resolution of the on-screen barcode; 0 (the default) takes the window's
    // logical resolution. Tests fix it.
    void SetScreenResolution(int pixelsPerInch) { screenResolution_ = pixelsPerInch; }

    // The window's caption, Big5: also the title of its warning boxes.
    static std::string Caption();

    // Fields.
    TFmPreview* FPreview = nullptr;  // the document of the preview action in progress
    int FMaxChars = 0;
    std::string FTitle;
    int FFontSize = 0;
    int FNarrowWidth = 0;
    int FWideWidth = 0;
    int FBarHeight = 0;
    int FPixelsPerInch = 0;
    int FMarginX = 0;
    int FMarginY = 0;
    int FBarHeightPx = 0;

private:
    void CreateControls();
    void ConnectHandlers();
    void SelectRow(int row);
    void PlaceCursor(int row);
    void RunPreview();
    // The catalogue of label stock, read when first needed.
    const StockCatalogue& Catalogue();
    void ShowStock();
    // The marks of entries the preview would refuse follow 條碼字數; the status line counts them.
    void RefreshMarks();
    void ShowUnprintable();
    // The check character's two boxes: kept in the user's settings as they change.
    void CheckCharacterClick();
    void RestoreCheckCharacter();
    // The printer as last set up, kept per edition (printer_memory.cpp); a kept one whose
    // queue is gone leaves the default printer, said in the status line.
    void RememberPrinter();
    void RestorePrinter();
    // The list's two settings in the status line, kept in the user's settings as they change.
    void RestoreListSettings();
    void ListSettingClick();
    void KeepAskSetting(bool ask);
    void WatchListChanges();
    bool SaveList();  // false when cancelled
    // With a product chosen, puts its paper on the current printer, first keeping in
    // `before` the paper the printer had, for the grid's sake once the preview is closed;
    // returns the geometry to lay out on (a tall single label turned, its pages handed
    // over upright).
    PrinterGeometry PutStockPaper(std::optional<QPageLayout>& before);
    // The current queue's offset as kept; none for the PDF printer.
    PrinterOffset QueueOffset();
    // The list from a spreadsheet, its columns chosen in a dialog; the list in the window
    // stays as it was when the file cannot be read, the dialog is cancelled or a cell is refused.
    void LoadSpreadsheet(const std::string& path, SheetKind kind);

    Edition edition_;
    Dialogs& dialogs_;
    EntryListModel* model_;
    int screenResolution_ = 0;
    StockChoice stock_;
    SerialChoice serial_;  // the serial dialog opens on what was last confirmed
    std::unique_ptr<StockCatalogue> catalogue_;
    SheetChoice sheetChoice_;  // the columns last chosen, offered again for the next spreadsheet
    bool listChanged_ = false;
    std::size_t unsavedChanges_ = 0;  // entries added, mended or deleted since the list was loaded or saved
    bool showingDuplicates_ = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The product last chosen ("BRAND PART"), kept in the user's settings from one run to the
// next; empty for the grid. The start and the copies belong to one sheet and are not kept.
// Keeping it throws FileError when the settings file cannot be written.
std::string RememberedStock();
void RememberStock(const std::string& name);
