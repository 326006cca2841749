#pragma once
#include <QRect>

#include "layout/label_description.h"
#include "zpl/caption_bitmap.h"
#include "zpl/caption_glyphs.h"

// A label's caption on the printer's dots, drawn only when a label printer's language asks
// for it (the page keeps its text as text): composed from its glyphs, or drawn whole where
// they cannot compose it. One per thread.
class CaptionInk {
public:
    // The caption's ink cut to `within` (page dots), its corner where that ink begins on the
    // page; empty when none of it lies there. Valid until the next call.
    const CaptionBitmap& Within(const LabelCaption& caption, const QRect& within);

private:
    CaptionGlyphs glyphs_;
    CaptionPainter painter_;
    CaptionBitmap drawn_;
    CaptionBitmap cut_;
};
