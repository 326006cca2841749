#pragma once
#include <QPoint>
#include <QSize>
#include <span>
#include <string>
#include <string_view>

#include "layout/label_sheet.h"
#include "zpl/caption_ink.h"
#include "zpl/label_formatter.h"
#include "zpl/zpl_label.h"

// A printer label's size, gap and home, as a language's set-up commands take them.
struct PrinterSetup {
    QSize printed;          // across the printhead, and along the roll, dots
    int gapDots = 0;        // 0: continuous stock
    QPoint home;            // the printer's offset as far as it goes right and down
    // The same sizes and gap with their unit, as TSPL2's SIZE and GAP take them: the
    // product's millimetres where it gives them ("50.8 mm"), else the dots ("406 dot").
    std::string width, length, gap;
    bool operator==(const PrinterSetup&) const = default;
};

// How a language that draws Code 39 itself and takes captions as raw bitmaps spells its
// commands: each appends one command, its end included, to `out`.
struct LanguageCommands {
    // The printer label's set-up, sent when it differs from the one before.
    void (*setup)(std::string& out, const PrinterSetup& setup);
    // Clears the image: a format's start.
    void (*clear)(std::string& out);
    // The bars: the field's corner on the printer, the bars' height, turned a quarter
    // clockwise or not, narrow dots (wide 3 times it), the symbol characters between start
    // and stop.
    void (*barcode)(std::string& out, QPoint at, int height, bool turned, int narrow, std::string_view data);
    // A bitmap at its corner up to its data, which follows at once: bytes a row, rows.
    void (*bitmapHead)(std::string& out, QPoint at, int rowBytes, int rows);
    // Its end, after the data.
    void (*bitmapEnd)(std::string& out);
    // Prints the format `copies` times.
    void (*print)(std::string& out, int copies);
};

// Printer labels in a language of LanguageCommands: the bars as the printer's own Code 39,
// each caption a bitmap in which a clear bit prints black, cut to the label.
class CommandFormats : public LabelFormatter {
public:
    CommandFormats(const LanguageCommands& commands, const PrinterMedia& media);

    void Begin() override;
    void Format(std::span<const LabelDescription> labels, const QRect& label, bool turned) override;
    PrinterRun Finish() override;

private:
    void Flush();

    const LanguageCommands& commands_;
    const PrinterMedia media_;
    CaptionInk ink_;
    PrinterRun run_;
    PrinterSetup setup_;
    PrinterSetup sent_;
    bool setupSent_ = false;
    std::string body_;     // the format being made: from its clear to its last field
    std::string pending_;  // the one before, not yet printed
    PrinterSetup pendingSetup_;
    int quantity_ = 0;
};
