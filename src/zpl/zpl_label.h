#pragma once
#include <QPoint>
#include <QRect>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/label_description.h"
#include "layout/label_slot.h"
#include "page/page_picture.h"

// How a label lies on a label printer: as laid out, or turned a quarter clockwise, as a tall
// single label laid out across is handed over (its barcode running along the label); and
// where its home (^LH) is, the printer's offset as far as it goes right and down.
struct ZplFrame {
    QSize laidOut;       // the label as laid out, dots
    bool turned = false;
    QPoint home;         // on the printer

    // The label's width across the printhead and its length, dots.
    QSize Printed() const { return turned ? laidOut.transposed() : laidOut; }
    // Where a rectangle laid out on the label (from its corner) begins on the printer, from home.
    QPoint FieldOrigin(const QRect& laidOutRect) const;
};

// One printer label as a ZPL II format, from the labels laid out on it: the same bars on
// the same dots, the same captions where the page puts them.
struct ZplLabel {
    std::string fields;  // ^XA and the label's size, home and bars, up to the captions
    std::vector<page_op::Text> captions;  // each cell from the printer label's corner
    ZplFrame frame;
};

// The label a slot is on a label printer: a product's label itself; a grid's cell with
// room before its bars for their quiet zone, since the cell's corner is where they begin.
QRect ZplLabelRect(const LabelSlot& slot, const LabelLook& look);

// How a printer label lying at `label` (page dots) lies on the printer, moved by `offset`
// (dots, as laid out).
ZplFrame MakeFrame(const QRect& label, QPoint offset, bool turned);

// The format of the printer label lying at `label` (page dots) holding `labels` (at least
// one, all moved by the same offset) into `format`, whose storage it reuses. Throws
// AppError when the offset would put bars before the label's corner.
void ZplLabelFrom(std::span<const LabelDescription> labels, const QRect& label, bool turned, ZplLabel& format);

// The format's end: how many of it to print, then ^XZ.
std::string ZplLabelEnd(int quantity);

// Throws AppError for a field the offset would put before the label's corner.
void RefuseBeforeCorner(QPoint fieldOrigin);
