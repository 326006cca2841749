#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zpl/label_formatter.h"

#include "zpl/caption_bitmap.h"
#include "zpl/caption_glyphs.h"
#include "zpl/zpl_label.h"

inline constexpr std::size_t kRunBytes = 1 << 18;

// The formats of a run of labels, one after another, as text: copies side by side go as
// one format printed that many times. A caption is its glyphs, each downloaded to the
// printer once for the whole job and recalled where the page draws it; a caption met
// again is downloaded whole once and recalled where that is shorter. Each run stands
// alone, but for the glyphs it shares with the runs before it, so that runs made apart,
// on several threads, print as one when written one after another. One per thread: it
// keeps its drawing tools and glyphs from run to run.
class ZplFormats : public LabelFormatter {
public:
    // Starts a run: nothing pending, no caption downloaded.
    void Begin() override;
    void Format(std::span<const LabelDescription> labels, const QRect& label, bool turned) override;
    PrinterRun Finish() override;

private:
    struct StoredCaption {
        QPoint ink;      // its first inked dot from the caption cell's corner
        QSize laidOut;   // its size as laid out, before any turn
        int totalBytes = 0;
        int rowBytes = 0;  // as sent: after any turn
        std::string hex;   // compressed
        std::string name;  // once downloaded
        bool drawn = false;  // met once, as its glyphs, it is not drawn whole
    };
    struct GlyphGraphic {
        std::string name;      // on the printer, recalled
        std::string download;  // ~DG, the glyph's ink as it is printed
        long long lastRun = -1;  // the run that last recalled it
    };

    void Draw(StoredCaption& stored, const page_op::Text& text, bool turned);
    bool GlyphFields(const page_op::Text& text, const ZplFrame& frame);
    GlyphGraphic& Graphic(const CaptionGlyphs::Glyph& glyph, std::uint64_t key, bool turned);
    void Flush();
    void Caption(const page_op::Text& text, const ZplFrame& frame);

    CaptionGlyphs glyphs_;
    CaptionPainter painter_;
    CaptionBitmap drawn_;
    std::vector<CaptionGlyphs::Glyph> placed_;
    std::unordered_map<std::uint64_t, GlyphGraphic> graphics_;  // by glyph key and turn, as named
    std::vector<GlyphGraphic*> bySerial_[2];  // the same by the glyph's serial, upright and turned
    long long runNumber_ = 0;
    PrinterRun run_;
    std::string key_;
    std::string sizes_;
    std::string field_;  // the caption's, of the format being written
    std::unordered_map<std::string, StoredCaption> store_;
    int nextName_ = 0;
    ZplLabel current_;
    ZplLabel pending_;
    int quantity_ = 0;
    std::size_t runBytes_ = kRunBytes;  // the longest run's, reserved for the next
    std::string& out_ = run_.formats;
};
