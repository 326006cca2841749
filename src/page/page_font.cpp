#include "page/page_font.h"

#include <QFontMetrics>

#include "platform/font_faces.h"
#include "platform/qt_text.h"

QFont PageFont(int pixelHeight) {
    QFont font = MappedFont(QStringLiteral("細明體"), pixelHeight);
    font.setHintingPreference(QFont::PreferNoHinting);  // the same advances at every scale
    return font;
}

QSize MeasureText(std::string_view big5, int pixelHeight) {
    const QFontMetrics metrics(PageFont(pixelHeight));
    return {metrics.horizontalAdvance(ToQString(big5)), metrics.height()};
}
