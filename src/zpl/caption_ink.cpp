#include "zpl/caption_ink.h"

const CaptionBitmap& CaptionInk::Within(const LabelCaption& caption, const QRect& within) {
    const page_op::Text text = CaptionOp(caption);
    if (!glyphs_.Compose(text, drawn_)) drawn_ = painter_.Draw(text);
    const QRect inked(drawn_.topLeft, QSize(drawn_.bitmap.width, drawn_.bitmap.height));
    if (within.contains(inked)) return drawn_;
    const QRect kept = inked & within;
    cut_.bitmap = kept.isEmpty() ? MonoBitmap() : Cropped(drawn_.bitmap, kept.translated(-inked.topLeft()));
    cut_.topLeft = kept.topLeft();
    return cut_;
}
