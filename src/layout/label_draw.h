#pragma once
#include <string_view>

#include "layout/label_slot.h"

class PageDocument;

// Draws one entry's label into its slot on the document's open page: the bars on their
// dots, the caption under them, and the page's mark of where the symbol lies and what it
// must scan as. A blank value leaves the slot empty.
void DrawLabel(PageDocument& document, std::string_view entry, const LabelSlot& slot, const LabelLook& look);

// The height of a caption line in the page font, printer dots.
int CaptionHeight(const PageDocument& document);

// The look of a label on whole dots at the document's resolution, from its corner: each
// length the nearest dots, the height saturating rather than wrapping for absurd bars.
LabelLook WholeDotLook(const PageDocument& document, const LabelSettings& settings);

// The look of a grid label on the document's printer: on whole dots when the printer has
// them, otherwise the classic geometry.
LabelLook GridLook(const PageDocument& document, const LabelSettings& settings);

// A label's cell in the grid of its page, for a label drawn by hand.
struct GridPlace {
    int row = -1;
    int column = -1;
};

// A grid label whose origin is (X, Y) tenths of a millimetre, drawn as the grid draws it:
// for drawing a single label by hand.
void DrawLabel(PageDocument& document, std::string_view entry, int X, int Y, const LabelSettings& settings,
               GridPlace place = {});
