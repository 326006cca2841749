#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "page/label_mark.h"

class DrawnCharacters;
class QPainter;

// What a page holds: drawing operations recorded in printer pixels, played back one
// to one on a printer or PDF, or scaled on screen.
namespace page_op {

struct Line {
    QPoint from, to;
    int penWidth;
    Qt::PenStyle penStyle;
};
struct FillRect {
    QRect rect;  // the filled pixels: right column and bottom row of the corners left out
    QColor color;
};
struct Ellipse {
    QRect box;
    int penWidth;
    QColor brush;
};
struct Arc {
    QRect box;
    double startDegrees;  // counter-clockwise from three o'clock
    double spanDegrees;
    int penWidth;
};
struct Text {
    QPoint topLeft;
    std::string big5;
    int fontPixelHeight;
    QColor background;  // the opaque cell behind the text
    QSize extent;       // the cell, as measured when it was recorded
};
struct Image {
    QRect target;
    QImage image;
};

}  // namespace page_op

using PageOp = std::variant<page_op::Line, page_op::FillRect, page_op::Ellipse, page_op::Arc, page_op::Text, page_op::Image>;

// The pixels an operation may touch, generously: a text's glyphs can overhang its cell.
QRect Reach(const PageOp& op);
QRect Reach(const page_op::Text& op);

// Plays operations one at a time, in printer pixels, on whatever the painter's
// transform maps them to. Fills are drawn in batches: the last ones when it is destroyed.
class OpPlayer {
public:
    // drawn, when given, learns which character each glyph drawn stands for.
    explicit OpPlayer(QPainter& painter, DrawnCharacters* drawn = nullptr);
    ~OpPlayer();
    OpPlayer(const OpPlayer&) = delete;
    OpPlayer& operator=(const OpPlayer&) = delete;

    void Play(const PageOp& op);
    // A text's glyphs alone, where its opaque cell has been drawn already.
    void PlayGlyphs(const page_op::Text& op);

    void operator()(const page_op::Line& op);
    void operator()(const page_op::FillRect& op);
    void operator()(const page_op::Ellipse& op);
    void operator()(const page_op::Arc& op);
    void operator()(const page_op::Text& op);
    void operator()(const page_op::Image& op);

    // Draws what is batched now, for a painter read before the player ends.
    void Flush();

private:
    struct Glyph {
        quint32 index;
        qreal advance;
    };

    void FlushFills();
    void FlushGlyphs();
    void Fill(const QColor& color, const QRect& rect);
    void SetBrush(const QColor& color);
    void UseFont(int pixelHeight);
    bool AddGlyphs(const QString& text, QPointF baseline);

    QPainter& p_;
    std::vector<QRect> fills_;
    QColor fillColor_;
    std::optional<QFont> font_;
    int fontPixelHeight_ = 0;
    int ascent_ = 0;
    // Texts go out as runs of glyphs, looked up once a character: shaping each caption
    // cost more than drawing it, and the page font has neither kerning nor ligatures.
    std::optional<QRawFont> rawFont_;
    std::unordered_map<char16_t, Glyph> glyphs_;
    QList<quint32> runGlyphs_;
    QList<QPointF> runPositions_;
    DrawnCharacters* drawn_;
};

class PagePicture {
public:
    PagePicture(int mmWidth, int mmHeight) : mmWidth_(mmWidth), mmHeight_(mmHeight) {}

    // Size in hundredths of a millimetre, fixed when the page is opened.
    int MMWidth() const { return mmWidth_; }
    int MMHeight() const { return mmHeight_; }

    // Made in place: a label records one operation a bar.
    template <typename Op>
    void Record(Op&& op) {
        ops_.emplace_back(std::forward<Op>(op));
    }
    const std::vector<PageOp>& Ops() const { return ops_; }

    // The fills recorded since the previous stamp's end (or since the last other
    // operation) make a stamp: a shape that recurs, which a device may draw once and
    // place wherever it recurs. Stamp ends are positions in Ops().
    void EndStamp() { stampEnds_.push_back(ops_.size()); }
    const std::vector<std::size_t>& StampEnds() const { return stampEnds_; }

    // The labels drawn on the page, in the order they were drawn.
    void Mark(LabelMark mark) { marks_.push_back(std::move(mark)); }
    const std::vector<LabelMark>& Marks() const { return marks_; }

    // Empties the page, keeping its storage for the next page drawn on it.
    void Clear() {
        ops_.clear();
        stampEnds_.clear();
        marks_.clear();
    }

    // Plays the page in printer pixels on whatever the painter's transform maps them to.
    void Play(QPainter& painter) const;

private:
    int mmWidth_;
    int mmHeight_;
    std::vector<PageOp> ops_;
    std::vector<std::size_t> stampEnds_;
    std::vector<LabelMark> marks_;
};
