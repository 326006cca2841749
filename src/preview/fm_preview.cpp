#include "preview/fm_preview.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "layout/label_sheet.h"
#include "page/page_output.h"
#include "preview/preview_size.h"
#include "preview/preview_verify.h"
#include "preview/printer_client.h"
#include "preview/ruler.h"
#include "printing/page_printing.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "printing/service_status.h"
#include "text/big5.h"
#include "text/font_faces.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/handler_errors.h"
#include "zpl/zpl_job.h"
#include "zpl/zpl_resolution.h"

namespace {

struct MenuItem {
    QAction* TFmPreview::*action;
    const char* caption;
    QKeySequence::StandardKey standardKey;  // the platform's key where it has one
    QKeyCombination key;                    // otherwise ours; none for the page keys' own commands
    void (TFmPreview::*handler)();
};

constexpr auto kNoStandardKey = QKeySequence::UnknownKey;
constexpr QKeyCombination kNoKey{};

const MenuItem kMenu[] = {
    {&TFmPreview::N1, "上頁", kNoStandardKey, kNoKey, &TFmPreview::N1Click},
    {&TFmPreview::N2, "下頁", kNoStandardKey, kNoKey, &TFmPreview::N2Click},
    {&TFmPreview::N6, "驗證", kNoStandardKey, Qt::Key_F5, &TFmPreview::N6Click},
    {&TFmPreview::PreviousFailure, "上個錯誤", kNoStandardKey, Qt::SHIFT | Qt::Key_F8,
     &TFmPreview::PreviousFailureClick},
    {&TFmPreview::NextFailure, "下個錯誤", kNoStandardKey, Qt::Key_F8, &TFmPreview::NextFailureClick},
    {&TFmPreview::N3, "列印", QKeySequence::Print, kNoKey, &TFmPreview::N3Click},
    {&TFmPreview::N5, "存檔", QKeySequence::Save, kNoKey, &TFmPreview::N5Click},
    {&TFmPreview::N4, "結束", kNoStandardKey, kNoKey, &TFmPreview::N4Click},
};

// Keys that page whatever has the focus, and always: the scroll area would otherwise
// take Page Up and Page Down to scroll, which never leaves the page.
struct PageKey {
    Qt::Key key;
    int (*target)(int pageNo, int pageCount);
};

const PageKey kPageKeys[] = {
    {Qt::Key_PageUp, [](int n, int) { return n - 1; }},
    {Qt::Key_PageDown, [](int n, int) { return n + 1; }},
    {Qt::Key_Home, [](int, int) { return 1; }},
    {Qt::Key_End, [](int, int count) { return count; }},
};

// The scales zooming steps through, in pixels a millimetre; fitting may land between them.
constexpr int kZoomSteps[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
constexpr int kSmallestScale = kZoomSteps[0];
constexpr int kLargestScale = std::end(kZoomSteps)[-1];

int ZoomedIn(int scale) {
    for (int step : kZoomSteps)
        if (step > scale) return step;
    return kLargestScale;
}

int ZoomedOut(int scale) {
    int out = kSmallestScale;
    for (int step : kZoomSteps)
        if (step < scale) out = step;
    return out;
}

// Ctrl+= as well as Ctrl+plus: on most keyboards plus is the shifted equals key.
struct ZoomKey {
    QKeyCombination key;
    int (*target)(const TFmPreview& preview, int fitting);
};

const ZoomKey kZoomKeys[] = {
    {Qt::CTRL | Qt::Key_Plus, [](const TFmPreview& p, int) { return ZoomedIn(p.Scale()); }},
    {Qt::CTRL | Qt::Key_Equal, [](const TFmPreview& p, int) { return ZoomedIn(p.Scale()); }},
    {Qt::CTRL | Qt::Key_Minus, [](const TFmPreview& p, int) { return ZoomedOut(p.Scale()); }},
    {Qt::CTRL | Qt::Key_0, [](const TFmPreview&, int fitting) { return fitting; }},
    {Qt::CTRL | Qt::Key_1, [](const TFmPreview&, int) { return TFmPreview::kScale; }},
};

constexpr int kRulerBreadth = 30;
constexpr int kPageAreaBorder = 5;
constexpr int kFontPixels = 16;

// The size the user last left a preview at, for the next one of this run.
std::optional<QSize>& KeptSize() {
    static std::optional<QSize> kept;
    return kept;
}

}  // namespace

TFmPreview::TFmPreview(QWidget* owner, const PrinterGeometry& printer, Dialogs& dialogs)
    : QDialog(owner),
      PageDocument(printer),
      dialogs_(dialogs),
      verification_(std::make_unique<PreviewVerification>(*this, dialogs)) {
    setWindowTitle(QStringLiteral("FmPreview"));
    setModal(true);
    resize(kClassicPreviewSize);
    setFont(MappedFont(QStringLiteral("新細明體"), kFontPixels));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);
    for (const MenuItem& item : kMenu) {
        QAction* action = MainMenu1->addAction(QString::fromUtf8(item.caption));
        this->*item.action = action;
        const QKeySequence key = item.standardKey != kNoStandardKey ? QKeySequence(item.standardKey)
                                                                    : QKeySequence(item.key);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            action->setToolTip(action->text() + " (" + key.toString(QKeySequence::NativeText) + ")");
        }
        connect(action, &QAction::triggered, this, Guarded([this, handler = item.handler] { (this->*handler)(); }));
    }
    PreviousFailure->setVisible(false);
    NextFailure->setVisible(false);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setBackgroundRole(QPalette::Button);
    layout->addWidget(scroll_);
    AddPageKeys();
    AddZoomKeys();
    auto* enterMenuBar = new QAction(this);
    enterMenuBar->setShortcut(Qt::Key_F10);
    enterMenuBar->setShortcutContext(Qt::WindowShortcut);
    addAction(enterMenuBar);
    connect(enterMenuBar, &QAction::triggered, this, [this] { EnterMenuBar(); });
}

void TFmPreview::EnterMenuBar() {
    for (QAction* action : MainMenu1->actions())
        if (action->isVisible() && action->isEnabled()) {
            MainMenu1->setFocus(Qt::MenuBarFocusReason);
            MainMenu1->setActiveAction(action);
            return;
        }
}

void TFmPreview::AddPageKeys() {
    for (const PageKey& pageKey : kPageKeys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(pageKey.key));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this,
                Guarded([this, target = pageKey.target] { ShowPage(target(FPageNo, PageCount())); }));
    }
}

void TFmPreview::AddZoomKeys() {
    for (const ZoomKey& zoomKey : kZoomKeys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(zoomKey.key));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this,
                Guarded([this, target = zoomKey.target] { SetScale(target(*this, FittingScale())); }));
    }
}

TFmPreview::~TFmPreview() = default;

QSize TFmPreview::CanvasSize(int scale) const {
    return {kRulerBreadth + Printer().horzSizeMM * scale + kPageAreaBorder,
            kRulerBreadth + Printer().vertSizeMM * scale + kPageAreaBorder};
}

int TFmPreview::FittingScale() const {
    // The scroll area's room with no scroll bar, which a fitting page does not bring.
    const QSize room = scroll_->size() - QSize(2 * scroll_->frameWidth(), 2 * scroll_->frameWidth());
    for (int scale = kLargestScale; scale > kSmallestScale; --scale) {
        const QSize canvas = CanvasSize(scale);
        if (canvas.width() <= room.width() && canvas.height() <= room.height()) return scale;
    }
    return kSmallestScale;
}

void TFmPreview::SetScale(int scale) {
    scale_ = std::clamp(scale, kSmallestScale, kLargestScale);
    if (!FClient) return;
    scroll_->widget()->resize(CanvasSize(scale_));
    FHorzRuler->SetScale(scale_);
    FVertRuler->SetScale(scale_);
    FClient->SetScale(scale_);
    verification_->ScaleChanged();
}

void TFmPreview::BuildView() {
    const int w = Printer().horzSizeMM;
    const int h = Printer().vertSizeMM;
    auto* canvas = new QWidget;
    canvas->setFont(font());
    canvas->resize(CanvasSize(scale_));
    FHorzRuler = new TRuler(canvas, false, kRulerBreadth, 0, w, kRulerBreadth, scale_);
    FVertRuler = new TRuler(canvas, true, 0, kRulerBreadth, kRulerBreadth, h, scale_);
    FClient = new TPrinterClient(canvas, kRulerBreadth, kRulerBreadth, w, h, scale_);
    FClient->SetLabelOutlines(labelOutlines_);
    scroll_->setWidget(canvas);
    ClosePage();
    FPageNo = 1;
}

void TFmPreview::Preview() {
    BuildView();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The whole page: the canvas, the menu bar above it and the scroll area's edges, with
        // room for a scroll bar, which a page taller than the screen brings.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
        const QSize wholePage = scroll_->widget()->size() +
                                QSize(2 * scroll_->frameWidth() + bar, MainMenu1->sizeHint().height() + 2 * scroll_->frameWidth());
        // Before it is shown the window has no frame: allow for the one a desktop gives it.
        const QSize frame = frameGeometry().size() - size();
        resize(OpeningSize(wholePage, screen->availableGeometry().size() - frame, KeptSize()));
        move(screen->availableGeometry().center() - rect().center());
    }
    const QSize opened = size();
    ShowPage(FPageNo);
    exec();
    if (size() != opened) KeptSize() = size();
}

void TFmPreview::ShowPage(int n) {
    if (PageCount() == 0 || !FClient) return;
    n = std::clamp(n, 1, PageCount());
    FPageNo = n;
    N2->setEnabled(n < PageCount());
    N1->setEnabled(n > 1);
    shown_ = SharedPageAt(n);
    FPage = shown_.get();
    if (FClient->Shown() != FPage)
        FClient->ShowPicture(shown_, Printer().dpi);
    verification_->PageShown();
    setWindowTitle(QString::fromUtf8("列印瀏覽--") + QString::number(n) + "/" + QString::number(PageCount()));
}

void TFmPreview::SetLabelOutlines(std::vector<QRect> dots) {
    labelOutlines_ = std::move(dots);
    if (FClient) FClient->SetLabelOutlines(labelOutlines_);
}

void TFmPreview::PrintRange(const std::vector<int>& pages, bool askForFile) {
    QPrinter& printer = CurrentPrinter::Get();
    // Whatever the line says belongs to an earlier job.
    if (status_) status_->clearMessage();
    // With no print queue the printer writes a PDF: ask where, unless the print
    // dialog has just done so.
    if (printer.outputFormat() == QPrinter::PdfFormat && (askForFile || printer.outputFileName().isEmpty())) {
        const auto path = dialogs_.SaveFile(Big5("列印"));
        if (!path) return;
        printer.setOutputFileName(QString::fromLocal8Bit(path->c_str()));
    }
    const QString name = printer.printerName();
    // A queue that takes no jobs is refused before the job is made; a paused one would
    // keep the job without printing it, which the user may not want.
    const QueueState state = CheckQueueTakesJobs(printer);
    if (state.stopped &&
        !dialogs_.Confirm(PausedQueueText(name.toLocal8Bit().toStdString(), state) + Big5("。仍要列印嗎?"),
                          Big5(kProgramCaption)))
        return;
    const QString waiting = QString::fromUtf8(state.stopped ? " (印表機已暫停，工作等候中)" : "");
    try {
        // A label printer that speaks its own language draws the labels itself, from a few bytes each.
        if (const PrinterLanguage language = LabelLanguageOf(printer, *this); language != PrinterLanguage::Pages) {
            const long long labels = PrintLabels(language, *dynamic_cast<const LabelSheet*>(Source()), Printer(),
                                                 printer, pages, dialogs_.StartProgress(Big5("列印")).get());
            if (labels < 0) return;
            StatusBar()->showMessage(QString::fromUtf8("已送出列印工作: 印表機 %1，共 %2 張標籤 (%3)")
                                         .arg(name, QString::number(labels),
                                              QString::fromStdString(LanguageName(language))) +
                                     waiting);
            return;
        }
        if (!PrintPages(*this, printer, pages, dialogs_.StartProgress(Big5("列印")).get())) return;
    } catch (...) {
        if (SpoolsToService(printer)) StatusBar()->showMessage(QString::fromUtf8("列印失敗: 印表機 %1").arg(name));
        throw;
    }
    const bool queued = SpoolsToService(printer);
    const QString sent = QString::fromUtf8(queued ? "已送出列印工作: 印表機 %1，共 %2 頁" : "已列印到 PDF 檔案 %1，共 %2 頁");
    StatusBar()->showMessage(sent.arg(queued ? name : printer.outputFileName(), QString::number(pages.size())) +
                             waiting);
}

QStatusBar* TFmPreview::StatusBar() {
    if (!status_) {
        status_ = new QStatusBar(this);
        status_->setSizeGripEnabled(false);
        layout()->addWidget(status_);
    }
    return status_;
}

QWidget* TFmPreview::PageArea() const { return FClient; }

void TFmPreview::ShowFailureCommands(bool shown, bool previousEnabled, bool nextEnabled) {
    PreviousFailure->setVisible(shown);
    NextFailure->setVisible(shown);
    PreviousFailure->setEnabled(previousEnabled);
    NextFailure->setEnabled(nextEnabled);
}

void TFmPreview::Print() {
    if (!verification_->ConfirmPrint()) return;
    if (PageCount() == 1) {
        PrintRange({1}, true);
        return;
    }
    const auto choice = dialogs_.AskPrint(PageCount());
    if (!choice) return;
    const std::vector<int> pages = PagesToPrint(*choice, PageCount());
    if (pages.empty()) return;
    PrintRange(pages, false);
}

void TFmPreview::Print1Click() {
    if (!FPage || FPageNo < 1) return;
    if (!verification_->ConfirmPrint()) return;
    PrintRange({FPageNo}, true);
}

void TFmPreview::N1Click() { ShowPage(FPageNo - 1); }
void TFmPreview::N2Click() { ShowPage(FPageNo + 1); }
void TFmPreview::PreviousFailureClick() { verification_->Step(-1); }
void TFmPreview::NextFailureClick() { verification_->Step(+1); }

void TFmPreview::N3Click() { Print(); }
void TFmPreview::N4Click() { close(); }

void TFmPreview::N6Click() {
    if (FClient) verification_->Run();  // only a document on display
}

void TFmPreview::N5Click() {
    const auto path = dialogs_.SaveFile(Big5("存檔"));
    if (!path || !WritePdf(*this, *path, dialogs_.StartProgress(Big5("存檔")).get())) return;
    StatusBar()->showMessage(QString::fromUtf8("已存檔: PDF 檔案 %1，共 %2 頁")
                                 .arg(QString::fromLocal8Bit(path->c_str()), QString::number(PageCount())));
}
