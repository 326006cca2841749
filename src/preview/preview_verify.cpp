#include "preview/preview_verify.h"

#include <algorithm>

#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <memory>

#include "page/page_document.h"
#include "page/page_picture.h"
#include "page/page_view.h"
#include "preview/failure_outline.h"
#include "text/big5.h"
#include "ui/application.h"
#include "text/qt_text.h"
#include "ui/dialogs.h"

namespace {

constexpr int kOutlineMargin = 3;  // screen pixels around the bars

// A page's printer pixels on the page area: the page fills width x height millimetres at `scale`.
QRect OnScreen(const QRect& pixels, const PagePicture& page, int dpi, int scale) {
    const QRectF area = PageToArea(page, dpi, ScreenArea(page, scale)).mapRect(QRectF(pixels));
    return area.toAlignedRect().adjusted(-kOutlineMargin, -kOutlineMargin, kOutlineMargin, kOutlineMargin);
}

std::string Place(const LabelVerdict& v) {
    return Big5("第") + std::to_string(v.page) + Big5("頁 第") + std::to_string(v.mark.row + 1) + Big5("列 第") +
           std::to_string(v.mark.column + 1) + Big5("欄");
}

std::string Describe(const LabelVerdict& v) {
    if (v.offLabel) return Place(v) + Big5(": 「") + v.mark.value + Big5("」 ") + Big5(kOffLabelReason);
    if (v.valueDiffers)
        return Place(v) + ": " + Big5("條碼內容「") + v.mark.carried + Big5("」與資料「") + v.mark.shown + Big5("」不符");
    std::string read;
    for (const std::string& r : v.read) read += (read.empty() ? "" : " ") + r;
    return Big5("無法讀取: ") + Place(v) + Big5(" 「") + v.mark.value + Big5("」 ") +
           (read.empty() ? Big5("讀不到條碼") : Big5("讀成 ") + read);
}

}  // namespace

PreviewVerification::PreviewVerification(VerifiedPreview& preview, Dialogs& dialogs)
    : preview_(preview), dialogs_(dialogs) {}

PreviewVerification::~PreviewVerification() = default;

void PreviewVerification::Run() {
    Verification result = VerifyDocument(preview_.Document(), dialogs_.StartProgress(Big5("驗證")).get());
    if (result.cancelled) return;
    result_ = std::move(result);
    failures_.clear();
    for (const LabelVerdict& v : result_->labels)
        if (v.outcome == LabelOutcome::Failed) failures_.push_back(&v);
    current_ = -1;

    if (!tally_) {
        status_ = preview_.StatusBar();
        tally_ = new QLabel(status_);
        tally_->setContentsMargins(4, 0, 8, 0);  // clear of the window's edge
        status_->addPermanentWidget(tally_);
    }
    tally_->setText(StatusText());
    status_->clearMessage();
    if (!outline_ && preview_.PageArea()) outline_ = new FailureOutline(preview_.PageArea());
    outlinedPage_ = 0;
    UpdateFailureCommands();
    if (!Step(+1)) PageShown();
}

QString PreviewVerification::StatusText() const {
    if (!result_) return {};
    return QString::fromUtf8("驗證: %1/%2 通過").arg(result_->Passed()).arg(result_->Total());
}

bool PreviewVerification::Step(int direction) {
    if (failures_.empty()) return false;
    const int next = current_ + direction;
    if (next < 0 || next >= static_cast<int>(failures_.size())) return true;
    current_ = next;
    UpdateFailureCommands();
    const LabelVerdict& failure = *failures_[static_cast<std::size_t>(current_)];
    outlinedPage_ = 0;  // the current outline moves even on the same page
    preview_.ShowPage(failure.page);
    status_->showMessage(ToQString(Describe(failure)));
    ScrollToCurrent();
    return true;
}

void PreviewVerification::PageShown() {
    if (!result_) return;
    if (outlinedPage_ != preview_.PageOnDisplay()) ShowOutlines();
}

void PreviewVerification::ScaleChanged() {
    if (outline_ && preview_.PageArea()) outline_->setGeometry(preview_.PageArea()->rect());
    outlinedPage_ = 0;
    PageShown();
    ScrollToCurrent();
}

void PreviewVerification::UpdateFailureCommands() {
    preview_.ShowFailureCommands(!failures_.empty(), current_ > 0, current_ + 1 < static_cast<int>(failures_.size()));
}

bool PreviewVerification::ConfirmPrint() {
    if (failures_.empty()) return true;
    // Each reason counted on its own: a label that reads but carries another value is
    // a different fault from one that does not read at all.
    struct Reason {
        const char* words;
        bool (*holds)(const LabelVerdict&);
    };
    static const Reason kReasons[] = {
        {"無法讀取", [](const LabelVerdict& v) { return !v.offLabel && !v.valueDiffers; }},
        {"與資料不符", [](const LabelVerdict& v) { return !v.offLabel && v.valueDiffers; }},
        {kOffLabelReason, [](const LabelVerdict& v) { return v.offLabel; }},
    };
    std::string counts;
    for (const Reason& reason : kReasons) {
        const auto n = std::count_if(failures_.begin(), failures_.end(), [&](const LabelVerdict* v) { return reason.holds(*v); });
        if (n == 0) continue;
        counts += (counts.empty() ? "" : Big5("、")) + std::to_string(n) + Big5(" 張標籤") + Big5(reason.words);
    }
    return dialogs_.Confirm(Big5("有 ") + counts + Big5("，仍要列印嗎?"), Big5(kProgramCaption));
}

void PreviewVerification::ShowOutlines() {
    if (!outline_ || preview_.PageOnDisplay() < 1) return;
    outlinedPage_ = preview_.PageOnDisplay();
    const PageDocument& document = preview_.Document();
    const PagePicture& page = document.PageAt(outlinedPage_);
    std::vector<QRect> outlines;
    int current = -1;
    for (std::size_t i = 0; i < failures_.size(); ++i) {
        if (failures_[i]->page != outlinedPage_) continue;
        if (static_cast<int>(i) == current_) current = static_cast<int>(outlines.size());
        outlines.push_back(OnScreen(failures_[i]->mark.bars, page, document.Printer().dpi, preview_.ScreenScale()));
    }
    outline_->SetOutlines(std::move(outlines), current);
}

void PreviewVerification::ScrollToCurrent() {
    QScrollArea* area = preview_.ScrollArea();
    QWidget* pageArea = preview_.PageArea();
    if (!area || !area->widget() || !pageArea || current_ < 0) return;
    const LabelVerdict& failure = *failures_[static_cast<std::size_t>(current_)];
    const PageDocument& document = preview_.Document();
    const PagePicture& page = document.PageAt(failure.page);
    const QRect box = OnScreen(failure.mark.bars, page, document.Printer().dpi, preview_.ScreenScale());
    const QPoint centre = pageArea->mapTo(area->widget(), box.center());
    area->ensureVisible(centre.x(), centre.y(), box.width() / 2 + 20, box.height() / 2 + 20);
}
