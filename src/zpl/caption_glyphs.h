#pragma once
#include <QFont>
#include <QRawFont>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "page/page_picture.h"

#include "zpl/caption_bitmap.h"

// Captions composed from glyphs drawn once each: a million distinct captions drawn whole
// by the painter took most of the time the labels took. Each glyph is drawn as the page's
// text drawing draws it in a run, at the same place within its dot (Qt places glyphs to
// 1/64 of a dot), so a caption is the union of its glyphs' ink, dot for dot what
// CaptionPainter draws. One per thread: it keeps its font and glyphs to itself.
class CaptionGlyphs {
public:
    // The caption's ink into `into`, its storage reused; false, with `into` untouched, for
    // a caption the page font cannot draw alone (Qt would find another font) or whose ink
    // would reach past what the painter draws into: CaptionPainter draws those.
    bool Compose(const page_op::Text& caption, CaptionBitmap& into);

private:
    struct Advance {
        quint32 index = 0;  // 0: no glyph in the page font
        qreal advance = 0;
    };
    // A glyph's ink from the corner of its dot on the cell's top row.
    struct Ink {
        int left = 0, top = 0, width = 0, height = 0;  // width 0: no ink
        std::vector<std::uint8_t> bits;  // rows of whole bytes, the first dot highest
    };
    struct Placed {
        const Ink* ink;
        int x;  // the glyph's dot, from the caption's corner
    };

    void UseFont(int pixelHeight);
    const Ink& InkOf(quint32 index, int sixtyFourths);
    Ink Draw(quint32 index, int sixtyFourths) const;

    int pixelHeight_ = 0;
    int ascent_ = 0;
    std::optional<QFont> font_;
    std::optional<QRawFont> rawFont_;
    std::unordered_map<char16_t, Advance> advances_;
    std::unordered_map<std::uint64_t, Ink> inks_;  // by glyph and sixty-fourths of a dot
    std::vector<Placed> placed_;
};
