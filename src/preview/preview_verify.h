#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "verify/label_verify.h"

class Dialogs;
class FailureOutline;
class PageDocument;
class QLabel;
class QScrollArea;
class QStatusBar;
class QWidget;

// The window showing the document, as the verification steers it.
class VerifiedPreview {
public:
    virtual ~VerifiedPreview() = default;
    virtual const PageDocument& Document() const = 0;
    // The page on display (1-based); less than 1 with none.
    virtual int PageOnDisplay() const = 0;
    virtual void ShowPage(int n) = 0;
    // The status line at the window's foot, made when first needed.
    virtual QStatusBar* StatusBar() = 0;
    // The widget the page is drawn on, ScreenScale() pixels a millimetre, and the area it
    // scrolls in; no page area until the document is on display.
    virtual QWidget* PageArea() const = 0;
    virtual QScrollArea* ScrollArea() const = 0;
    virtual int ScreenScale() const = 0;
    // The commands to the failing label before and after the one stood on.
    virtual void ShowFailureCommands(bool shown, bool previousEnabled, bool nextEnabled) = 0;
};

// The preview's verification of its document: runs it with a progress dialog, then
// outlines the failing labels on screen, shows how many passed, steps from one failing
// label to the next through commands of their own (paging stays paging) and asks
// before a document with failures is printed.
// Until a verification has completed, the preview is left exactly as it was.
class PreviewVerification {
public:
    PreviewVerification(VerifiedPreview& preview, Dialogs& dialogs);
    ~PreviewVerification();

    // Verifies the whole document; a cancelled run changes nothing.
    void Run();

    const std::optional<Verification>& Result() const { return result_; }
    // The failing label the paging stands on (an index into the failures), or -1.
    int Current() const { return current_; }
    QString StatusText() const;

    // To the next (+1) or previous (-1) failing label. False, and nothing done, when no
    // failure is known.
    bool Step(int direction);
    // The preview has just shown a page: the outlines follow it.
    void PageShown();
    // The page area has taken another scale: the outlines are drawn again at it.
    void ScaleChanged();
    // Before printing: true to go ahead, after asking when labels are known to fail.
    bool ConfirmPrint();

private:
    void ShowOutlines();
    // The failure commands show once failures are known, enabled where there is one to go to.
    void UpdateFailureCommands();
    void ScrollToCurrent();

    VerifiedPreview& preview_;
    Dialogs& dialogs_;
    std::optional<Verification> result_;
    std::vector<const LabelVerdict*> failures_;
    int current_ = -1;
    int outlinedPage_ = 0;
    QStatusBar* status_ = nullptr;
    QLabel* tally_ = nullptr;
    FailureOutline* outline_ = nullptr;
};
