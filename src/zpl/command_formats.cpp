#include "zpl/command_formats.h"

#include "length/printer_dots.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "zpl/symbol_data.h"
#include "zpl/zpl_graphic.h"

namespace {

constexpr const char* kMillimetres = " mm";
constexpr const char* kDots = " dot";

}  // namespace

CommandFormats::CommandFormats(const LanguageCommands& commands, const PrinterMedia& media)
    : commands_(commands), media_(media) {}

void CommandFormats::Begin() {
    run_ = PrinterRun();
    setupSent_ = false;  // each run stands alone
    quantity_ = 0;
}

void CommandFormats::Format(std::span<const LabelDescription> labels, const QRect& label, bool turned) {
    const ZplFrame frame = MakeFrame(label, labels.front().shift, turned);
    setup_.printed = frame.Printed();
    setup_.gapDots = media_.gapDots;
    setup_.home = frame.home;
    // The product's own lengths where it gives them, what the roll really measures; a
    // grid's cells, which are no product, in the dots they were laid out in.
    if (media_.widthMicrometres > 0 && media_.lengthMicrometres > 0) {
        setup_.width = MillimetresText(turned ? media_.lengthMicrometres : media_.widthMicrometres) + kMillimetres;
        setup_.length = MillimetresText(turned ? media_.widthMicrometres : media_.lengthMicrometres) + kMillimetres;
        setup_.gap = MillimetresText(media_.gapMicrometres) + kMillimetres;
    } else {
        setup_.width = std::to_string(setup_.printed.width()) + kDots;
        setup_.length = std::to_string(setup_.printed.height()) + kDots;
        setup_.gap = std::to_string(media_.gapDots) + kDots;
    }
    body_.clear();
    commands_.clear(body_);
    for (const LabelDescription& one : labels) {
        const QRect bars = one.Mark().bars.translated(-label.topLeft());
        QPoint at = frame.FieldOrigin(bars);
        RefuseBeforeCorner(at);
        commands_.barcode(body_, at, bars.height(), turned, one.narrow, SymbolData(one.symbols));
    }
    // Only what lies on the label is sent: the printer would draw nothing of the rest.
    for (const LabelDescription& one : labels) {
        if (!one.caption) continue;
        const CaptionBitmap& ink = ink_.Within(*one.caption, label);
        if (ink.bitmap.width == 0 || ink.bitmap.height == 0) continue;
        const QRect laidOut(ink.topLeft - label.topLeft(), QSize(ink.bitmap.width, ink.bitmap.height));
        const QPoint at = frame.FieldOrigin(laidOut);
        RefuseBeforeCorner(at);
        const MonoBitmap sent = turned ? TurnedClockwise(ink.bitmap) : MonoBitmap();
        const MonoBitmap& bitmap = turned ? sent : ink.bitmap;
        commands_.bitmapHead(body_, at, bitmap.BytesPerRow(), bitmap.height);
        const std::vector<std::uint8_t> data = ClearBitsBlack(bitmap);
        body_.append(reinterpret_cast<const char*>(data.data()), data.size());
        commands_.bitmapEnd(body_);
    }
    labels_ += static_cast<long long>(labels.size());
    if (quantity_ > 0 && body_ == pending_ && setup_ == pendingSetup_) {
        ++quantity_;
        return;
    }
    Flush();
    std::swap(body_, pending_);
    pendingSetup_ = setup_;
    quantity_ = 1;
}

void CommandFormats::Flush() {
    if (quantity_ == 0) return;
    if (!setupSent_ || !(pendingSetup_ == sent_)) {
        commands_.setup(run_.formats, pendingSetup_);
        sent_ = pendingSetup_;
        setupSent_ = true;
    }
    run_.formats += pending_;
    commands_.print(run_.formats, quantity_);
    quantity_ = 0;
}

PrinterRun CommandFormats::Finish() {
    Flush();
    PrinterRun run;
    std::swap(run, run_);
    return run;
}
