#pragma once
#include <QDialog>
#include <QRect>
#include <memory>
#include <vector>

#include "page/page_document.h"
#include "preview/preview_verify.h"

class Dialogs;
class QAction;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class TPrinterClient;
class TRuler;

// A page document and the window that shows it: rulers, the page on display at
// four pixels a millimetre unless zoomed, paging, printing and saving.
class TFmPreview : public QDialog, public PageDocument, public VerifiedPreview {
public:
    // Opens the first page at the printer's size and resolution.
    TFmPreview(QWidget* owner, const PrinterGeometry& printer, Dialogs& dialogs);
    ~TFmPreview() override;

    // Shows the finished document modally from page 1; returns when it is closed.
    void Preview();
    void ShowPage(int n) override;
    // The labels of the sheet the pages are laid out on, in printer dots, outlined on
    // screen over every page; none for the grid.
    void SetLabelOutlines(std::vector<QRect> dots);
    void Print();
    void Print1Click();

    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();  // verify every label
    // Once verified: the failing label before or after the one stood on.
    void PreviousFailureClick();
    void NextFailureClick();

    QMenuBar* MainMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* PreviousFailure;  // shown once a verification has found failures
    QAction* NextFailure;
    TPrinterClient* FClient = nullptr;
    TRuler* FHorzRuler = nullptr;
    TRuler* FVertRuler = nullptr;
    // "驗證": what it found, and how it shows its progress.
    PreviewVerification& Verifier() const { return *verification_; }

    // The status line at the window's foot, made when first needed.
    QStatusBar* StatusBar() override;

    static constexpr int kScale = 4;  // screen pixels a millimetre, as the preview opens

    // Ctrl+plus and Ctrl+minus step the scale, Ctrl+0 fits the page to the window,
    // Ctrl+1 goes back to kScale; the rulers follow and the window keeps its size.
    int Scale() const { return scale_; }
    void SetScale(int scale);

private:
    const PageDocument& Document() const override { return *this; }
    int PageOnDisplay() const override { return FPageNo; }
    QWidget* PageArea() const override;
    QScrollArea* ScrollArea() const override { return scroll_; }
    int ScreenScale() const override { return scale_; }
    void ShowFailureCommands(bool shown, bool previousEnabled, bool nextEnabled) override;
    // Rulers and page area, the last page closed, page 1 current.
    void BuildView();
    // Page Up and Page Down turn pages, Home and End go to the first and last.
    void AddPageKeys();
    void AddZoomKeys();
    // Rulers and page area at the scale, with the canvas around them.
    QSize CanvasSize(int scale) const;
    // The largest scale at which the whole page shows without scrolling.
    int FittingScale() const;
    // F10: the first command on, highlighted, with the keyboard on the menu bar.
    void EnterMenuBar();
    // Pages in printing order, as one job.
    void PrintRange(const std::vector<int>& pages, bool askForFile);
    int PageCount() const { return static_cast<int>(FPages.size()); }

    Dialogs& dialogs_;
    QScrollArea* scroll_ = nullptr;
    QStatusBar* status_ = nullptr;
    // The page on display, held here whatever the page cache drops: FPage points into it.
    std::shared_ptr<PagePicture> shown_;
    std::unique_ptr<PreviewVerification> verification_;
    std::vector<QRect> labelOutlines_;
    int scale_ = kScale;
};
