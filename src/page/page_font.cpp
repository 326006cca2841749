#include "page/page_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <optional>
#include <unordered_map>

#include "text/font_faces.h"
#include "text/qt_text.h"

QFont PageFont(int pixelHeight) {
    QFont font = MappedFont(QStringLiteral("細明體"), pixelHeight);
    font.setHintingPreference(QFont::PreferNoHinting);  // the same advances at every scale
    // Each character at its own advance, as a caption is measured and its glyphs placed:
    // the face's kerning and ligatures (fi, AV) would draw a run narrower than measured.
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

QSize MeasureText(std::string_view big5, int pixelHeight) {
    // Shaping every caption to measure it cost more than the rest of a layout. The page
    // font draws neither kerning nor ligatures (PageFont), so a text's advance is the sum of its
    // characters' advances, rounded once as Qt rounds a shaped run: each character is
    // measured once per thread and height.
    thread_local int height = 0;
    thread_local std::optional<QFontMetricsF> metrics;
    thread_local std::unordered_map<char16_t, qreal> advances;
    thread_local int cellHeight = 0;
    if (!metrics || height != pixelHeight) {
        metrics.emplace(PageFont(pixelHeight));
        height = pixelHeight;
        advances.clear();
        cellHeight = QFontMetrics(PageFont(pixelHeight)).height();
    }
    thread_local std::u16string characters;
    if (!ToUtf16(big5, characters)) characters = ToQString(big5).toStdU16String();
    qreal width = 0;
    for (const char16_t c : characters) {
        auto [it, fresh] = advances.try_emplace(c, 0);
        if (fresh) it->second = metrics->horizontalAdvance(QChar(c));
        width += it->second;
    }
    return {qRound(width), cellHeight};
}

void ShapeTextOnce() {
    static const bool shaped = [] {
        QImage scratch(8, 8, QImage::Format_Grayscale8);
        QPainter painter(&scratch);
        painter.setFont(PageFont(11));
        painter.drawText(QPoint(0, 8), QStringLiteral("A\u689D"));  // Latin and Han
        return true;
    }();
    (void)shaped;
}
