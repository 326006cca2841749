#pragma once
#include <QFont>
#include <QPoint>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
    // One glyph's ink as the caption places it.
    struct Glyph {
        std::uint64_t key;  // the same for the same ink: font height, glyph, place within the dot
        std::size_t serial;  // this object's own for the ink, from 0 up, never reused
        QPoint at;          // its ink's first row and column, from where the caption's are measured
        const MonoBitmap* ink;
    };

    // The caption's glyphs that leave ink, into `glyphs`, the caption's cell at `corner`
    // rather than where it was recorded; false as Compose is.
    bool Glyphs(const page_op::Text& caption, QPoint corner, std::vector<Glyph>& glyphs);

    // The caption's ink into `into`, its storage reused; false, with `into` untouched, for
    // a caption the page font cannot draw alone (Qt would find another font) or whose ink
    // would reach past what the painter draws into: CaptionPainter draws those.
    bool Compose(const page_op::Text& caption, CaptionBitmap& into);

private:
    struct Ink;
    // A character of the page font: its glyph, advance and the ink at each place in a dot.
    struct Character {
        quint32 index = 0;  // 0: no glyph in the page font
        qreal advance = 0;
        std::array<std::unique_ptr<Ink>, 64> inks;
    };
    // A glyph's ink from the corner of its dot on the cell's top row.
    struct Ink {
        std::uint64_t key = 0;
        std::size_t serial = 0;
        QPoint at;
        MonoBitmap bitmap;  // empty: no ink
    };

    void UseFont(int pixelHeight);
    Character& CharacterOf(QChar c);
    const Ink& InkOf(Character& character, int sixtyFourths);
    Ink Draw(quint32 index, int sixtyFourths) const;

    int pixelHeight_ = 0;
    int ascent_ = 0;
    std::optional<QFont> font_;
    std::optional<QRawFont> rawFont_;
    std::unordered_map<char16_t, std::unique_ptr<Character>> characterOf_;
    std::u16string characters_;  // the caption's, as they are drawn
    std::array<Character*, 128> ascii_{};  // the same, looked up directly
    std::vector<Glyph> placed_;
    std::size_t inksDrawn_ = 0;
};
