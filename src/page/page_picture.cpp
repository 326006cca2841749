#include "page/page_picture.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "page/drawn_characters.h"
#include "page/page_font.h"
#include "text/qt_text.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

QRect Reach(const page_op::Text& op) {
    // The page face's glyphs keep within their cell's height and pass its sides by under a
    // twentieth of it (measured over Big5); an eighth leaves room. Half, as it was, reached
    // the next row's bars and sent them all to Qt's layer of the PDF.
    const int slack = std::max(1, op.extent.height() / 8);
    return QRect(op.topLeft, op.extent).adjusted(-slack, -slack, slack, slack);
}

QRect Reach(const PageOp& op) {
    return std::visit(
        Overloaded{
            [](const page_op::Line& o) {
                return QRect(o.from, o.to).normalized().adjusted(-o.penWidth, -o.penWidth, o.penWidth, o.penWidth);
            },
            [](const page_op::FillRect& o) { return o.rect; },
            [](const page_op::Ellipse& o) { return o.box.adjusted(-o.penWidth, -o.penWidth, o.penWidth, o.penWidth); },
            [](const page_op::Arc& o) { return o.box.adjusted(-o.penWidth, -o.penWidth, o.penWidth, o.penWidth); },
            [](const page_op::Text& o) { return Reach(o); },
            [](const page_op::Image& o) { return o.target; },
        },
        op);
}

// Each paint device change of pen, brush or font costs the PDF engine a state change,
// so a run of fills of one colour goes out as one batch of rectangles and the caption
// font is made once per height.
OpPlayer::OpPlayer(QPainter& painter, DrawnCharacters* drawn) : p_(painter), drawn_(drawn) { p_.setPen(Qt::NoPen); }

OpPlayer::~OpPlayer() { Flush(); }

void OpPlayer::Play(const PageOp& op) { std::visit(*this, op); }

void OpPlayer::operator()(const page_op::Line& op) {
    Flush();
    p_.setPen(QPen(Qt::black, op.penWidth, op.penStyle, Qt::RoundCap));
    p_.drawLine(op.from, op.to);
    p_.setPen(Qt::NoPen);
}

void OpPlayer::operator()(const page_op::FillRect& op) {
    FlushGlyphs();
    if (!fills_.empty() && op.color != fillColor_) FlushFills();
    fillColor_ = op.color;
    fills_.push_back(op.rect);
}

void OpPlayer::operator()(const page_op::Ellipse& op) {
    Flush();
    p_.setPen(QPen(Qt::black, op.penWidth));
    p_.setBrush(op.brush);
    p_.drawEllipse(op.box);
    p_.setPen(Qt::NoPen);
}

void OpPlayer::operator()(const page_op::Arc& op) {
    Flush();
    p_.setPen(QPen(Qt::black, op.penWidth));
    QPainterPath path;
    path.arcMoveTo(op.box, op.startDegrees);
    path.arcTo(op.box, op.startDegrees, op.spanDegrees);
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
    p_.setPen(Qt::NoPen);
}

void OpPlayer::operator()(const page_op::Text& op) {
    Flush();
    Fill(op.background, QRect(op.topLeft, op.extent));
    PlayGlyphs(op);
}

void OpPlayer::PlayGlyphs(const page_op::Text& op) {
    FlushFills();
    UseFont(op.fontPixelHeight);
    const QString text = ToQString(op.big5);
    if (AddGlyphs(text, QPointF(op.topLeft.x(), op.topLeft.y() + ascent_))) return;
    // A character the page font lacks: Qt finds it another font.
    FlushGlyphs();
    p_.setPen(Qt::black);
    p_.drawText(QPoint(op.topLeft.x(), op.topLeft.y() + ascent_), text);
    p_.setPen(Qt::NoPen);
}

void OpPlayer::UseFont(int pixelHeight) {
    if (font_ && fontPixelHeight_ == pixelHeight) return;
    FlushGlyphs();
    font_ = PageFont(pixelHeight);
    fontPixelHeight_ = pixelHeight;
    ascent_ = QFontMetrics(*font_).ascent();
    p_.setFont(*font_);
    rawFont_ = QRawFont::fromFont(*font_);
    glyphs_.clear();
}

// Adds the text's glyphs to the run, each advanced as the layout measured it; false,
// with nothing added, when the page font has no glyph for one of its characters.
bool OpPlayer::AddGlyphs(const QString& text, QPointF baseline) {
    if (!rawFont_ || !rawFont_->isValid()) return false;
    // Every character is looked up, even past one the font lacks: Qt draws the rest of
    // such a text with the page font's glyphs too, and they are named as drawn.
    bool all = true;
    for (const QChar c : text) {
        auto [it, fresh] = glyphs_.try_emplace(c.unicode(), Glyph{0, 0});
        if (fresh && !c.isSurrogate()) {
            quint32 index = 0;
            int found = 1;
            if (rawFont_->glyphIndexesForChars(&c, 1, &index, &found) && found == 1 && index != 0) {
                it->second = {index, QFontMetricsF(*font_).horizontalAdvance(c)};
                if (drawn_) drawn_->Drawn(index, c.unicode());
            }
        }
        all = all && it->second.index != 0;
    }
    if (!all) return false;
    for (const QChar c : text) {
        const Glyph& glyph = glyphs_.at(c.unicode());
        runGlyphs_.push_back(glyph.index);
        runPositions_.push_back(baseline);
        baseline.rx() += glyph.advance;
    }
    return true;
}

void OpPlayer::FlushGlyphs() {
    if (runGlyphs_.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(*rawFont_);
    run.setGlyphIndexes(runGlyphs_);
    run.setPositions(runPositions_);
    p_.setPen(Qt::black);
    p_.drawGlyphRun(QPointF(0, 0), run);
    p_.setPen(Qt::NoPen);
    runGlyphs_.clear();
    runPositions_.clear();
}

void OpPlayer::operator()(const page_op::Image& op) {
    Flush();
    p_.drawImage(op.target, op.image);
}

void OpPlayer::Flush() {
    FlushGlyphs();
    FlushFills();
}

void OpPlayer::FlushFills() {
    if (fills_.empty()) return;
    if (fills_.size() == 1)
        Fill(fillColor_, fills_.front());
    else {
        SetBrush(fillColor_);
        p_.drawRects(fills_.data(), static_cast<int>(fills_.size()));
    }
    fills_.clear();
}

void OpPlayer::Fill(const QColor& color, const QRect& rect) {
    SetBrush(color);
    p_.drawRect(rect);
}

void OpPlayer::SetBrush(const QColor& color) {
    if (p_.brush().style() == Qt::SolidPattern && p_.brush().color() == color) return;
    p_.setBrush(color);
}

void PagePicture::Play(QPainter& painter) const {
    painter.save();
    {
        OpPlayer player(painter);
        for (const PageOp& op : ops_)
            player.Play(op);
    }
    painter.restore();
}
