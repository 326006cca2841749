#include "zpl/zpl_formats.h"

#include <charconv>

#include "layout/label_draw.h"
#include "layout/label_settings.h"
#include "zpl/zpl_graphic.h"

namespace {

// Captions remembered at once; beyond, the store starts again and its names are reused,
// which keeps the printer's memory and ours flat over any number of labels.
constexpr std::size_t kRememberedCaptions = 256;
constexpr const char* kStoredPrefix = "R:C";  // printer memory, our captions' names
constexpr const char* kStoredSuffix = ".GRF";
constexpr std::size_t kRecallExtra = 7;  // ^XG and its magnification, besides the name
constexpr std::size_t kRunBytes = 1 << 18;
constexpr const char* kInline = "^GFA,";  // a graphic field, its bytes in ASCII hexadecimal

void AppendNumber(std::string& out, long long n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

bool SameCaption(const std::optional<page_op::Text>& a, const std::optional<page_op::Text>& b) {
    if (!a || !b) return !a && !b;  // the same label's frame: fields equal
    return a->topLeft == b->topLeft && a->big5 == b->big5 && a->fontPixelHeight == b->fontPixelHeight;
}

}  // namespace

ZplFormats::ZplFormats(const PrinterGeometry& printer) : scratch_(printer), turned_(printer.handedUpright) {
    scratch_.sd_FontSize(kCaptionPoints);
}

void ZplFormats::Begin() {
    store_.clear();
    nextName_ = 0;
    quantity_ = 0;
    out_.clear();
    out_.reserve(kRunBytes);
}

void ZplFormats::Label(std::string_view entry, const LabelSlot& slot, const LabelLook& look) {
    scratch_.FPage->Clear();
    DrawLabel(scratch_, entry, slot, look);
    std::optional<ZplLabel> label =
        ZplLabelOf(*scratch_.FPage, ZplLabelRect(slot, look), look.shift, look.scale.narrow, turned_ && slot.isLabel);
    if (!label) return;
    ++labels_;
    if (quantity_ > 0 && label->fields == pending_.fields && SameCaption(label->caption, pending_.caption)) {
        ++quantity_;
        return;
    }
    Flush();
    pending_ = std::move(*label);
    quantity_ = 1;
}

std::string ZplFormats::Finish() {
    Flush();
    std::string run;
    run.swap(out_);
    return run;
}

ZplFormats::StoredCaption& ZplFormats::Stored(const page_op::Text& text, bool& firstTime, bool turned) {
    key_.clear();
    AppendNumber(key_, text.fontPixelHeight);
    key_ += ':';
    key_ += text.big5;
    auto found = store_.find(key_);
    firstTime = found == store_.end();
    if (!firstTime) return found->second;
    if (store_.size() >= kRememberedCaptions) {
        store_.clear();
        nextName_ = 0;
    }
    page_op::Text atCorner = text;
    atCorner.topLeft = {};
    if (!glyphs_.Compose(atCorner, drawn_)) drawn_ = painter_.Draw(atCorner);
    StoredCaption& stored = store_[key_];
    stored.laidOut = QSize(drawn_.bitmap.width, drawn_.bitmap.height);
    stored.ink = drawn_.topLeft;
    MonoBitmap turnedBitmap;
    if (turned) turnedBitmap = TurnedClockwise(drawn_.bitmap);
    const MonoBitmap& sent = turned ? turnedBitmap : drawn_.bitmap;
    stored.totalBytes = sent.TotalBytes();
    stored.rowBytes = sent.BytesPerRow();
    stored.hex = CompressedHex(sent);
    return stored;
}

void ZplFormats::Flush() {
    if (quantity_ == 0) return;
    field_.clear();
    if (pending_.caption) Caption(*pending_.caption, pending_.frame);
    out_ += pending_.fields;
    out_ += field_;
    out_ += ZplLabelEnd(quantity_);
    quantity_ = 0;
}

// The caption as a graphic field: inline the first time, from the printer's memory once
// downloaded, downloaded when met again and its recall is shorter than itself. A download
// is a command of its own, written before the format that recalls it.
void ZplFormats::Caption(const page_op::Text& text, const ZplFrame& frame) {
    bool firstTime = false;
    StoredCaption& stored = Stored(text, firstTime, frame.turned);
    if (stored.laidOut.height() == 0) return;
    const QPoint at = frame.FieldOrigin(QRect(text.topLeft + stored.ink, stored.laidOut));
    RefuseBeforeCorner(at);
    // Total bytes, total bytes again (none are compressed away in the count), bytes a row.
    sizes_.clear();
    AppendNumber(sizes_, stored.totalBytes);
    sizes_ += ',';
    AppendNumber(sizes_, stored.totalBytes);
    sizes_ += ',';
    AppendNumber(sizes_, stored.rowBytes);
    sizes_ += ',';
    const std::size_t inlined = std::char_traits<char>::length(kInline) + sizes_.size() + stored.hex.size();
    if (!firstTime && stored.name.empty()) {
        std::string name = kStoredPrefix + std::to_string(nextName_) + kStoredSuffix;
        if (name.size() + kRecallExtra < inlined) {
            stored.name = std::move(name);
            ++nextName_;
            out_ += "~DG";
            out_ += stored.name;
            out_ += ',';
            out_.append(sizes_, sizes_.find(',') + 1);
            out_ += stored.hex;
            out_ += '\n';
        }
    }
    field_ += "^FO";
    AppendNumber(field_, at.x());
    field_ += ',';
    AppendNumber(field_, at.y());
    if (stored.name.empty()) {
        field_ += kInline;
        field_ += sizes_;
        field_ += stored.hex;
    } else {
        field_ += "^XG";
        field_ += stored.name;
        field_ += ",1,1";
    }
    field_ += "^FS";
}
