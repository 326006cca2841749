#include "zpl/zpl_writer.h"

#include <QFile>
#include <QSaveFile>
#include <unordered_map>

#include "layout/label_draw.h"
#include "layout/label_sheet.h"
#include "page/page_document.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "threads/progress.h"
#include "zpl/caption_bitmap.h"
#include "zpl/zpl_label.h"
#include "zpl/zpl_resolution.h"

namespace {

// Captions remembered at once; beyond, the store starts again and its names are reused,
// which keeps the printer's memory and ours flat over any number of labels.
constexpr std::size_t kRememberedCaptions = 256;
constexpr const char* kStoredPrefix = "R:C";  // printer memory, our captions' names
constexpr const char* kStoredSuffix = ".GRF";
constexpr std::size_t kWriteChunk = 1 << 16;
constexpr std::size_t kRecallExtra = 7;  // ^XG and its magnification, besides the name

struct StoredCaption {
    MonoBitmap bitmap;
    QPoint ink;         // its first inked dot from the caption cell's corner
    QSize laidOut;      // its size as laid out, before any turn
    std::string hex;    // compressed
    std::string name;   // once downloaded
};

class ZplStream {
public:
    ZplStream(QIODevice& device, const PrinterGeometry& printer)
        : device_(device), scratch_(printer), turned_(printer.handedUpright) {
        scratch_.sd_FontSize(kCaptionPoints);
    }

    void Label(std::string_view entry, const LabelSlot& slot, const LabelLook& look) {
        scratch_.FPage->Clear();
        DrawLabel(scratch_, entry, slot, look);
        std::optional<ZplLabel> label = ZplLabelOf(*scratch_.FPage, ZplLabelRect(slot, look), look.shift,
                                                   look.scale.narrow, turned_ && slot.isLabel);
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

    void Finish() {
        Flush();
        Write();
    }

    long long Labels() const { return labels_; }

private:
    static bool SameCaption(const std::optional<page_op::Text>& a, const std::optional<page_op::Text>& b) {
        if (!a || !b) return !a && !b;  // the same label's frame: fields equal
        return a->topLeft == b->topLeft && a->big5 == b->big5 && a->fontPixelHeight == b->fontPixelHeight;
    }

    StoredCaption& Stored(const page_op::Text& text, bool& firstTime, bool turned) {
        std::string key = std::to_string(text.fontPixelHeight) + ':' + text.big5;
        auto found = store_.find(key);
        firstTime = found == store_.end();
        if (!firstTime) return found->second;
        if (store_.size() >= kRememberedCaptions) {
            store_.clear();
            nextName_ = 0;
        }
        page_op::Text atCorner = text;
        atCorner.topLeft = {};
        const CaptionBitmap drawn = painter_.Draw(atCorner);
        StoredCaption& stored = store_[std::move(key)];
        stored.laidOut = QSize(drawn.bitmap.width, drawn.bitmap.height);
        stored.bitmap = turned ? TurnedClockwise(drawn.bitmap) : drawn.bitmap;
        stored.ink = drawn.topLeft;
        stored.hex = CompressedHex(stored.bitmap);
        return stored;
    }

    void Flush() {
        if (quantity_ == 0) return;
        const std::string caption = pending_.caption ? Caption(*pending_.caption, pending_.frame) : std::string();
        out_ += pending_.fields;
        out_ += caption;
        out_ += ZplLabelEnd(quantity_);
        quantity_ = 0;
        if (out_.size() >= kWriteChunk) Write();
    }

    // The caption as a graphic field: inline the first time, from the printer's memory
    // once downloaded, downloaded when met again and its recall is shorter than itself.
    // A download is a command of its own, written before the format that recalls it.
    std::string Caption(const page_op::Text& text, const ZplFrame& frame) {
        bool firstTime = false;
        StoredCaption& stored = Stored(text, firstTime, frame.turned);
        if (stored.bitmap.height == 0) return {};
        const QPoint at = frame.FieldOrigin(QRect(text.topLeft + stored.ink, stored.laidOut));
        RefuseBeforeCorner(at);
        const std::string total = std::to_string(stored.bitmap.TotalBytes());
        const std::string row = std::to_string(stored.bitmap.BytesPerRow());
        const std::string inlined = "^GFA," + total + ',' + total + ',' + row + ',' + stored.hex;
        if (!firstTime && stored.name.empty()) {
            std::string name = kStoredPrefix + std::to_string(nextName_) + kStoredSuffix;
            if (name.size() + kRecallExtra < inlined.size()) {
                stored.name = std::move(name);
                ++nextName_;
                out_ += "~DG" + stored.name + ',' + total + ',' + row + ',' + stored.hex + '\n';
            }
        }
        return "^FO" + std::to_string(at.x()) + ',' + std::to_string(at.y()) +
               (stored.name.empty() ? inlined : "^XG" + stored.name + ",1,1") + "^FS";
    }

    void Write() {
        if (out_.empty()) return;
        if (device_.write(out_.data(), static_cast<qint64>(out_.size())) != static_cast<qint64>(out_.size()))
            throw FileError("無法寫入檔案 ", device_.objectName().toStdString(), device_.errorString().toStdString());
        out_.clear();
    }

    QIODevice& device_;
    PageDocument scratch_;
    bool turned_;
    CaptionPainter painter_;
    std::unordered_map<std::string, StoredCaption> store_;
    int nextName_ = 0;
    ZplLabel pending_;
    int quantity_ = 0;
    long long labels_ = 0;
    std::string out_;
};

}  // namespace

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device,
                   const std::vector<int>& pages, Progress* progress) {
    const LabelLook& look = sheet.Look();
    CheckZplPrintable(printer.dpi, look.scale.narrow);
    if (look.Classic()) throw AppError(Big5("ZPL 標籤必須在整數印表機點上"));
    ZplStream stream(device, printer);
    const int total = static_cast<int>(pages.size());
    for (int i = 0; i < total; ++i) {
        sheet.ForEachLabel(pages[static_cast<std::size_t>(i)],
                           [&](std::string_view entry, const LabelSlot& slot) { stream.Label(entry, slot, look); });
        if (progress && !progress->Report(i + 1, total)) return -1;
    }
    stream.Finish();
    return stream.Labels();
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device, Progress* progress) {
    std::vector<int> pages(static_cast<std::size_t>(sheet.PageCount()));
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = static_cast<int>(i) + 1;
    return WriteZpl(sheet, printer, device, pages, progress);
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, const std::string& path,
                   Progress* progress) {
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) throw FileError("無法寫入檔案 ", path, file.errorString().toStdString());
    file.setObjectName(QFile::decodeName(path.c_str()));
    const long long labels = WriteZpl(sheet, printer, file, progress);
    if (labels < 0) {
        file.cancelWriting();
        return labels;
    }
    if (!file.commit()) throw FileError("無法寫入檔案 ", path, file.errorString().toStdString());
    return labels;
}
