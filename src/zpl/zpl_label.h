#pragma once
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>

#include "page/page_picture.h"
#include "layout/label_slot.h"

// One label as a ZPL II format, taken from the label as the page draws it: the same bars
// on the same dots, the same caption where the page puts it.
struct ZplLabel {
    std::string fields;  // ^XA and the label's size, home and bars, up to the caption
    std::optional<page_op::Text> caption;  // as drawn, its cell from the label's home
};

// The label a slot is on a label printer: a product's label itself; a grid's cell with
// room before its bars for their quiet zone, since the cell's corner is where they begin.
QRect ZplLabelRect(const LabelSlot& slot, const LabelLook& look);

// The format of the one label drawn on the page, the label lying at `label` (page dots),
// whatever it holds placed from the label's home, the printer's offset (^LH; as far as
// it goes right and down). Nothing for a page with no label on it. Throws AppError
// when an offset would put the bars or caption before the label's corner.
std::optional<ZplLabel> ZplLabelOf(const PagePicture& drawn, const QRect& label, QPoint offset, int narrow);

// The format's end: how many of it to print, then ^XZ.
std::string ZplLabelEnd(int quantity);
