#include "zpl/zpl_formats.h"

#include <algorithm>
#include <charconv>

#include "layout/label_settings.h"
#include "zpl/zpl_graphic.h"

namespace {

// Captions remembered at once; beyond, the store starts again and its names are reused,
// which keeps the printer's memory and ours flat over any number of labels.
constexpr std::size_t kRememberedCaptions = 256;
constexpr const char* kStoredPrefix = "R:C";  // printer memory, our captions' names
constexpr const char* kGlyphPrefix = "R:";
constexpr const char* kStoredSuffix = ".GRF";
constexpr std::size_t kRecallExtra = 7;  // ^XG and its magnification, besides the name
// A glyph's name: its key and whether it is turned in base 36, in the eight letters and
// digits a name may have. A key holds a font height of at least one: five digits or more,
// more than our captions' names have.
constexpr int kGlyphNameLength = 8;
constexpr std::uint64_t kGlyphNames = 2'821'109'907'456;  // 36 to the 8th
constexpr std::uint64_t kShortestGlyphName = 1'679'616;    // 36 to the 4th: five digits
constexpr std::size_t kNumberMost = 11;  // an int's digits and sign
constexpr std::size_t kGlyphFieldMost = 3 + kNumberMost + 1 + kNumberMost + 3 + 2 + kGlyphNameLength + 4 + 3;
constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kInline = "^GFA,";  // a graphic field, its bytes in ASCII hexadecimal

void AppendNumber(std::string& out, long long n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

bool SameCaptions(const std::vector<page_op::Text>& a, const std::vector<page_op::Text>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const page_op::Text& x, const page_op::Text& y) {
        return x.topLeft == y.topLeft && x.big5 == y.big5 && x.fontPixelHeight == y.fontPixelHeight;
    });
}

}  // namespace

void ZplFormats::Begin() {
    store_.clear();
    nextName_ = 0;
    quantity_ = 0;
    ++runNumber_;
    run_.downloads.clear();
    out_.clear();
    out_.reserve(runBytes_);
}

void ZplFormats::Format(std::span<const LabelDescription> labels, const QRect& label, bool turned) {
    ZplLabelFrom(labels, label, turned, current_);
    labels_ += static_cast<long long>(labels.size());
    if (quantity_ > 0 && current_.fields == pending_.fields && SameCaptions(current_.captions, pending_.captions)) {
        ++quantity_;
        return;
    }
    Flush();
    std::swap(current_, pending_);  // each keeps its storage for the labels to come
    quantity_ = 1;
}

PrinterRun ZplFormats::Finish() {
    Flush();
    runBytes_ = std::max(runBytes_, out_.size());
    PrinterRun run;
    std::swap(run, run_);
    return run;
}

void ZplFormats::Draw(StoredCaption& stored, const page_op::Text& text, bool turned) {
    page_op::Text atCorner = text;
    atCorner.topLeft = {};
    if (!glyphs_.Compose(atCorner, drawn_)) drawn_ = painter_.Draw(atCorner);
    stored.laidOut = QSize(drawn_.bitmap.width, drawn_.bitmap.height);
    stored.ink = drawn_.topLeft;
    MonoBitmap turnedBitmap;
    if (turned) turnedBitmap = TurnedClockwise(drawn_.bitmap);
    const MonoBitmap& sent = turned ? turnedBitmap : drawn_.bitmap;
    stored.totalBytes = sent.TotalBytes();
    stored.rowBytes = sent.BytesPerRow();
    stored.hex = CompressedHex(sent);
    stored.drawn = true;
}

void ZplFormats::Flush() {
    if (quantity_ == 0) return;
    field_.clear();
    for (const page_op::Text& caption : pending_.captions) Caption(caption, pending_.frame);
    out_ += pending_.fields;
    out_ += field_;
    out_ += ZplLabelEnd(quantity_);
    quantity_ = 0;
}

// A glyph's name holds all its key says, in the eight letters and digits a name may have.
ZplFormats::GlyphGraphic& ZplFormats::Graphic(const CaptionGlyphs::Glyph& glyph, std::uint64_t key, bool turned) {
    std::vector<GlyphGraphic*>& known = bySerial_[turned ? 1 : 0];
    if (glyph.serial < known.size() && known[glyph.serial]) return *known[glyph.serial];
    if (glyph.serial >= known.size()) known.resize(glyph.serial + 1);
    const auto [it, fresh] = graphics_.try_emplace(key);
    known[glyph.serial] = &it->second;
    if (!fresh) return it->second;
    GlyphGraphic& graphic = it->second;
    std::string name;
    for (std::uint64_t rest = key; rest > 0; rest /= 36) name.insert(name.begin(), kBase36[rest % 36]);
    graphic.name = kGlyphPrefix + name + kStoredSuffix;
    const MonoBitmap turnedInk = turned ? TurnedClockwise(*glyph.ink) : MonoBitmap();
    const MonoBitmap& sent = turned ? turnedInk : *glyph.ink;
    graphic.download = "~DG" + graphic.name + ',' + std::to_string(sent.TotalBytes()) + ',' +
                       std::to_string(sent.BytesPerRow()) + ',' + CompressedHex(sent) + '\n';
    return graphic;
}

// The caption as its glyphs, each recalled where the page draws it: false, with nothing
// written, for a caption drawn otherwise (CaptionGlyphs cannot compose it).
bool ZplFormats::GlyphFields(const page_op::Text& text, const ZplFrame& frame) {
    if (!glyphs_.Glyphs(text, QPoint(0, 0), placed_)) return false;
    const auto key = [&](const CaptionGlyphs::Glyph& glyph) { return 2 * glyph.key + (frame.turned ? 1 : 0); };
    const auto unnamed = [&](const CaptionGlyphs::Glyph& glyph) {
        return key(glyph) < kShortestGlyphName || key(glyph) >= kGlyphNames;
    };
    if (std::any_of(placed_.begin(), placed_.end(), unnamed)) return false;
    // Each field written in place: ^FO, two numbers, ^XG and the name, ^FS.
    const std::size_t start = field_.size();
    field_.resize(start + placed_.size() * kGlyphFieldMost);
    char* out = field_.data() + start;
    const auto put = [&](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    const auto number = [&](int n) { out = std::to_chars(out, out + kNumberMost, n).ptr; };
    // Only what lies on the label is sent: the printer would draw nothing of the rest.
    const QRect onLabel(QPoint(0, 0), frame.laidOut);
    for (const CaptionGlyphs::Glyph& glyph : placed_) {
        const QRect inked(text.topLeft + glyph.at, QSize(glyph.ink->width, glyph.ink->height));
        if (!inked.intersects(onLabel)) continue;
        const QPoint at = frame.FieldOrigin(inked);
        RefuseBeforeCorner(at);
        GlyphGraphic& graphic = Graphic(glyph, key(glyph), frame.turned);
        if (graphic.lastRun != runNumber_) {
            graphic.lastRun = runNumber_;
            run_.downloads.emplace_back(key(glyph), graphic.download);
        }
        put("^FO");
        number(at.x());
        put(",");
        number(at.y());
        put("^XG");
        put(graphic.name);
        put("^FS");
    }
    field_.resize(static_cast<std::size_t>(out - field_.data()));
    return true;
}

// The caption met first as its glyphs; met again, as a graphic field of its own: inline,
// or downloaded once and recalled where that is shorter. A download is a command of its
// own, written before the format that recalls it.
void ZplFormats::Caption(const page_op::Text& text, const ZplFrame& frame) {
    // A caption reaching past the label goes as the glyphs on it, never whole.
    const bool across = text.topLeft.x() >= 0 && text.topLeft.x() + text.extent.width() <= frame.laidOut.width();
    if (!across && GlyphFields(text, frame)) return;
    key_.clear();
    AppendNumber(key_, text.fontPixelHeight);
    key_ += ':';
    key_ += text.big5;
    auto found = store_.find(key_);
    const bool firstTime = found == store_.end();
    if (firstTime) {
        if (store_.size() >= kRememberedCaptions) {
            store_.clear();
            nextName_ = 0;
        }
        found = store_.try_emplace(key_).first;
        if (GlyphFields(text, frame)) return;
    }
    StoredCaption& stored = found->second;
    if (!stored.drawn) Draw(stored, text, frame.turned);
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
