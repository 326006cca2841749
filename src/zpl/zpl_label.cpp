#include "zpl/zpl_label.h"

#include <algorithm>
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
constexpr const char* kCode39 = "^B3N,N,";
constexpr const char* kCode39Rest = ",N,N";
constexpr char kStartStop = '*';

std::string Pair(int x, int y) { return std::to_string(x) + ',' + std::to_string(y); }

// The symbol characters between start and stop: Code 39's 43, none of which a printer
// takes as a command, so that no entry can give it one.
std::string FieldData(const std::string& symbols) {
    if (symbols.size() < 2 || symbols.front() != kStartStop || symbols.back() != kStartStop)
        throw AppError(Big5("條碼字串不完整"));
    std::string data = symbols.substr(1, symbols.size() - 2);
    if (!std::all_of(data.begin(), data.end(), [](char c) { return IsSymbolCharacter(c) && c != kStartStop; }))
        throw AppError(Big5("條碼字串含有非 Code 39 字元"));
    return data;
}

void RefuseBeforeCorner(QPoint at) {
    if (at.x() < 0 || at.y() < 0) throw AppError(Big5("偏移使標籤內容超出標籤的左上角"));
}

}  // namespace

QRect ZplLabelRect(const LabelSlot& slot, const LabelLook& look) {
    if (slot.isLabel) return slot.rect;
    return slot.rect.adjusted(-look.scale.Quiet(), 0, 0, 0);
}

std::optional<ZplLabel> ZplLabelOf(const PagePicture& drawn, const QRect& label, QPoint offset, int narrow) {
    if (drawn.Marks().empty()) return std::nullopt;
    const LabelMark& mark = drawn.Marks().front();
    // ^LH takes no negative home: an offset left or up moves the fields instead.
    const QPoint home(std::max(0, offset.x()), std::max(0, offset.y()));
    const QPoint origin = label.topLeft() + home;
    const QPoint bars = mark.bars.topLeft() - origin;
    RefuseBeforeCorner(bars);

    ZplLabel format;
    std::string& f = format.fields;
    f.reserve(128);
    f += kFormatStart;
    f += "^PW" + std::to_string(label.width());
    f += "^LL" + std::to_string(label.height());
    f += "^LH" + Pair(home.x(), home.y());
    f += "^FO" + Pair(bars.x(), bars.y());
    f += "^BY" + std::to_string(narrow) + kWideRatio;
    f += kCode39 + std::to_string(mark.bars.height()) + kCode39Rest;
    f += "^FD" + FieldData(mark.symbols) + "^FS";
    for (const PageOp& op : drawn.Ops())
        if (const auto* text = std::get_if<page_op::Text>(&op)) {
            format.caption = *text;
            format.caption->topLeft -= origin;
        }
    return format;
}

std::string ZplLabelEnd(int quantity) {
    return (quantity > 1 ? "^PQ" + std::to_string(quantity) : std::string()) + kFormatEnd;
}
