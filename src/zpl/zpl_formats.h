#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout/label_slot.h"
#include "page/page_document.h"

#include "zpl/caption_bitmap.h"
#include "zpl/caption_glyphs.h"
#include "zpl/zpl_label.h"

// The formats of a run of labels, one after another, as text: copies side by side go as
// one format printed that many times; a caption met again is downloaded once and recalled
// where that is shorter. Each run stands alone, so that runs made apart, on several threads,
// print as one when written one after another. One per thread: it keeps its drawing
// tools from run to run.
class ZplFormats {
public:
    explicit ZplFormats(const PrinterGeometry& printer);

    // Starts a run: nothing pending, no caption downloaded.
    void Begin();
    void Label(std::string_view entry, const LabelSlot& slot, const LabelLook& look);
    // The run's formats, ending with the last label's; the next run begins empty.
    std::string Finish();

    long long Labels() const { return labels_; }

private:
    struct StoredCaption {
        QPoint ink;      // its first inked dot from the caption cell's corner
        QSize laidOut;   // its size as laid out, before any turn
        int totalBytes = 0;
        int rowBytes = 0;  // as sent: after any turn
        std::string hex;   // compressed
        std::string name;  // once downloaded
    };

    StoredCaption& Stored(const page_op::Text& text, bool& firstTime, bool turned);
    void Flush();
    void Caption(const page_op::Text& text, const ZplFrame& frame);

    PageDocument scratch_;
    bool turned_;
    CaptionGlyphs glyphs_;
    CaptionPainter painter_;
    CaptionBitmap drawn_;
    std::string key_;
    std::string sizes_;
    std::string field_;  // the caption's, of the format being written
    std::unordered_map<std::string, StoredCaption> store_;
    int nextName_ = 0;
    ZplLabel pending_;
    int quantity_ = 0;
    long long labels_ = 0;
    std::string out_;
};
