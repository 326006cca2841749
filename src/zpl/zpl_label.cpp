#include "zpl/zpl_label.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "zpl/symbol_data.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// The printer's own Code 39: narrow in dots and wide exactly three times it; no check
// character of the printer's and no line of text of its own (f = N), the caption is ours.
constexpr const char* kFormatStart = "^XA";
constexpr int kLongestSide = 32000;  // ^PW's and ^LL's most, dots
constexpr const char* kFormatEnd = "^XZ\n";
constexpr const char* kWideRatio = ",3.0";
constexpr const char* kCode39 = "^B3";
constexpr const char* kUpright = "N,N,";
constexpr const char* kTurned = "R,N,";  // a quarter clockwise: read from the top down
constexpr const char* kCode39Rest = ",N,N";

void Append(std::string& out, int n) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendPair(std::string& out, int x, int y) {
    Append(out, x);
    out += ',';
    Append(out, y);
}

}  // namespace

QRect ZplLabelRect(const LabelSlot& slot, const LabelLook& look) {
    if (slot.isLabel) return slot.rect;
    return slot.rect.adjusted(-look.scale.Quiet(), 0, 0, 0);
}

QPoint ZplFrame::FieldOrigin(const QRect& r) const {
    const QPoint onPrinter = turned ? QPoint(laidOut.height() - r.top() - r.height(), r.left()) : r.topLeft();
    return onPrinter - home;
}

void RefuseBeforeCorner(QPoint fieldOrigin) {
    if (fieldOrigin.x() < 0 || fieldOrigin.y() < 0) throw AppError(Big5("偏移使標籤內容超出標籤的左上角"));
}

ZplFrame MakeFrame(const QRect& label, QPoint offset, bool turned) {
    ZplFrame frame;
    frame.laidOut = label.size();
    frame.turned = turned;
    // ^LH takes no negative home: an offset left or up moves the fields instead.
    const QPoint shift = turned ? QPoint(-offset.y(), offset.x()) : offset;
    frame.home = QPoint(std::max(0, shift.x()), std::max(0, shift.y()));
    return frame;
}

void ZplLabelFrom(std::span<const LabelDescription> labels, const QRect& label, bool turned, ZplLabel& format) {
    ZplFrame& frame = format.frame;
    frame = MakeFrame(label, labels.front().shift, turned);
    const QSize printed = frame.Printed();
    if (printed.width() > kLongestSide || printed.height() > kLongestSide)
        throw AppError(Big5("標籤 ") + std::to_string(printed.width()) + " x " + std::to_string(printed.height()) +
                       Big5(" 點超過 ZPL 的上限 ") + std::to_string(kLongestSide) + Big5(" 點"));

    std::string& f = format.fields;
    f.clear();
    f += kFormatStart;
    f += "^PW";
    Append(f, printed.width());
    f += "^LL";
    Append(f, printed.height());
    f += "^LH";
    AppendPair(f, frame.home.x(), frame.home.y());
    for (const LabelDescription& one : labels) {
        const QRect bars = one.Mark().bars.translated(-label.topLeft());
        const QPoint at = frame.FieldOrigin(bars);
        RefuseBeforeCorner(at);
        f += "^FO";
        AppendPair(f, at.x(), at.y());
        f += "^BY";
        Append(f, one.narrow);
        f += kWideRatio;
        f += kCode39;
        f += turned ? kTurned : kUpright;
        Append(f, bars.height());
        f += kCode39Rest;
        f += "^FD";
        f += SymbolData(one.symbols);
        f += "^FS";
    }
    format.captions.resize(0);
    for (const LabelDescription& one : labels)
        if (one.caption) {
            format.captions.push_back(CaptionOp(*one.caption));
            format.captions.back().topLeft -= label.topLeft();
        }
}

std::string ZplLabelEnd(int quantity) {
    return (quantity > 1 ? "^PQ" + std::to_string(quantity) : std::string()) + kFormatEnd;
}
