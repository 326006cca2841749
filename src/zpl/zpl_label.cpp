#include "zpl/zpl_label.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>

#include "symbology/code39.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// The printer's own Code 39: narrow in dots and wide exactly three times it; no check
// character of the printer's and no line of text of its own (f = N), the caption is ours.
constexpr const char* kFormatStart = "^XA";
constexpr const char* kFormatEnd = "^XZ\n";
constexpr const char* kWideRatio = ",3.0";
constexpr const char* kCode39 = "^B3";
constexpr const char* kUpright = "N,N,";
constexpr const char* kTurned = "R,N,";  // a quarter clockwise: read from the top down
constexpr const char* kCode39Rest = ",N,N";
constexpr char kStartStop = '*';

void Append(std::string& out, int n) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendPair(std::string& out, int x, int y) {
    Append(out, x);
    out += ',';
    Append(out, y);
}

// The symbol characters between start and stop: Code 39's 43, none of which a printer
// takes as a command, so that no entry can give it one.
void AppendFieldData(std::string& out, std::string_view symbols) {
    if (symbols.size() < 2 || symbols.front() != kStartStop || symbols.back() != kStartStop)
        throw AppError(Big5("條碼字串不完整"));
    const std::string_view data = symbols.substr(1, symbols.size() - 2);
    if (!std::all_of(data.begin(), data.end(), [](char c) { return IsSymbolCharacter(c) && c != kStartStop; }))
        throw AppError(Big5("條碼字串含有非 Code 39 字元"));
    out += data;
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

bool ZplLabelOf(const PagePicture& drawn, const QRect& label, QPoint offset, int narrow, bool turned,
                ZplLabel& format) {
    if (drawn.Marks().empty()) return false;
    const LabelMark& mark = drawn.Marks().front();
    ZplFrame& frame = format.frame;
    frame.laidOut = label.size();
    frame.turned = turned;
    // ^LH takes no negative home: an offset left or up moves the fields instead.
    const QPoint shift = turned ? QPoint(-offset.y(), offset.x()) : offset;
    frame.home = QPoint(std::max(0, shift.x()), std::max(0, shift.y()));
    const QRect bars = mark.bars.translated(-label.topLeft());
    const QPoint at = frame.FieldOrigin(bars);
    RefuseBeforeCorner(at);
    const QSize printed = frame.Printed();

    std::string& f = format.fields;
    f.clear();
    f += kFormatStart;
    f += "^PW";
    Append(f, printed.width());
    f += "^LL";
    Append(f, printed.height());
    f += "^LH";
    AppendPair(f, frame.home.x(), frame.home.y());
    f += "^FO";
    AppendPair(f, at.x(), at.y());
    f += "^BY";
    Append(f, narrow);
    f += kWideRatio;
    f += kCode39;
    f += turned ? kTurned : kUpright;
    Append(f, bars.height());
    f += kCode39Rest;
    f += "^FD";
    AppendFieldData(f, mark.symbols);
    f += "^FS";
    bool captioned = false;
    for (const PageOp& op : drawn.Ops())
        if (const auto* text = std::get_if<page_op::Text>(&op)) {
            format.caption = *text;  // into the caption kept, when there is one
            format.caption->topLeft -= label.topLeft();
            captioned = true;
        }
    if (!captioned) format.caption.reset();
    return true;
}

std::string ZplLabelEnd(int quantity) {
    return (quantity > 1 ? "^PQ" + std::to_string(quantity) : std::string()) + kFormatEnd;
}
