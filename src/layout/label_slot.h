#pragma once
#include <QPoint>
#include <QRect>

#include "layout/label_settings.h"
#include "layout/label_symbol.h"

// Where one label goes on a page. The grid and a product's sheet differ only in their
// slots; every label is drawn, marked and read back alike whatever slot it is in.
struct LabelSlot {
    QRect rect;      // printer dots: a product's label (the dots wholly on it), or a grid's cell
    int row = 0;     // numbered across, then down
    int column = 0;
    // A label of its own, whose edges its quiet zones must stay inside; a grid's cell is not.
    bool isLabel = false;
    // The classic grid's label origin in tenths of a millimetre, each edge taken from it
    // through Topixel; unused on whole dots and on stock.
    QPoint tenths;
};

// How every label of one layout is drawn in its slot.
struct LabelLook {
    LabelSettings settings;
    ElementScale scale;      // dots, or tenths of a millimetre in the classic grid
    bool centred = false;    // in its slot, bars and caption each centred; else from its corner
    int barHeight = 0;       // dots, unless classic
    int captionGap = 0;      // dots, unless classic
    int height = 0;          // the bars and the caption under them, dots, unless classic
    QPoint shift;            // the printer's offset, dots: moves what is drawn, not the label

    // The grid with whole dots off: every edge through Topixel.
    bool Classic() const { return !scale.wholeDots; }
};
