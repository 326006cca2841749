#pragma once
#include <QPoint>
#include <QSize>
#include <optional>
#include <string>
#include <string_view>

#include "layout/label_slot.h"
#include "layout/label_symbol.h"
#include "page/label_mark.h"
#include "page/page_picture.h"

class PageDocument;

// A label's caption as laid out: its text in the page font, and its cell on the page.
struct LabelCaption {
    std::string big5;
    int fontPixelHeight = 0;
    QPoint topLeft;  // the cell's corner, printer dots on the page
    QSize extent;    // the cell as measured in that font
};

// One entry's label laid out once, in the device's dots: what every output draws it from
// (the page, the window, each label printer's language) and what verification checks.
struct LabelDescription {
    LabelSlot slot;
    QPoint shift;         // the printer's offset, dots, already in the bars' and caption's places
    LabelSymbol symbol;   // the bars as runs of whole dots, their quiet zones
    int narrow = 0;       // the narrow element, dots (tenths of a millimetre in the classic grid); wide is 3 times it
    int top = 0;          // the bars' first row
    int bottom = 0;       // just past their last
    std::string symbols;  // what the bars carry, start and stop characters included
    std::string value;    // the entry's value, Big5
    std::string shown;    // as the caption shows it
    std::string carried;  // what a scanner reads from the bars
    char check = '\0';    // the check character the bars carry, when they carry one
    std::optional<LabelCaption> caption;

    int BarHeight() const { return bottom - top; }
    // The page's record of it, for reading the finished page back.
    LabelMark Mark() const;
};

// The caption as the page records text: white behind it, as the page's canvas has it.
page_op::Text CaptionOp(const LabelCaption& caption);

// Lays out the entry's label in its slot with the look, on the document's printer and in
// its open page's font (the caption font when no page is open); false for a blank value,
// which leaves the slot empty. `into` keeps its storage from label to label.
bool DescribeLabel(const PageDocument& document, std::string_view entry, const LabelSlot& slot,
                   const LabelLook& look, LabelDescription& into);

// Draws the label onto the document's open page: the bars on their dots, the caption,
// and the page's mark.
void RenderLabel(PageDocument& document, const LabelDescription& label);
