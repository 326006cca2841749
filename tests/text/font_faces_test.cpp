// The faces the Windows faces map to: installed, holding every Big5 character between
// them, and at 12 pixels telling apart the Latin characters a caption is misread by.
#include "text/font_faces.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "text/big5.h"

namespace {

// How much two characters' pictures differ at a pixel height, in pixels' worth of ink.
double InkApart(const QFont& font, QChar a, QChar b) {
    const auto picture = [&](QChar c) {
        QImage image(24, 24, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(4, 18), QString(c));
        return image;
    };
    const QImage first = picture(a), second = picture(b);
    double apart = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            apart += std::abs(first.constScanLine(y)[x] - second.constScanLine(y)[x]) / 255.0;
    return apart;
}

// Every character Big5 (code page 950) holds, each once; codes it leaves undefined or to
// the user come out as U+FFFD or private use.
QString EveryBig5Character() {
    std::string bytes;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail <= 0x7E || trail >= 0xA1) bytes += {static_cast<char>(lead), static_cast<char>(trail), ' '};
    return QString::fromStdString(Big5ToUtf8(bytes));
}

}  // namespace

TEST(FontFaces, TheMingFacesAndTheListsTellDollarFromSAndLFromOneAt12Pixels) {
    // UMing, which they mapped to before, draws $ about 4.3 pixels' worth of ink from S and
    // l about 1.2 from 1: read as "ASB;do11ar".
    for (const char* face : {"細明體", "新細明體", "Fixedsys", "MS Sans Serif"}) {
        const QFont font = MappedFont(QString::fromUtf8(face), 12);
        EXPECT_EQ(QFontInfo(font).family(), InstalledFace(QString::fromUtf8(face))) << face << ": not installed";
        EXPECT_GT(InkApart(font, '$', 'S'), 5) << face;
        EXPECT_GT(InkApart(font, 'l', '1'), 5) << face;
        EXPECT_GT(InkApart(font, 'O', '0'), 3) << face;
    }
}

TEST(FontFaces, EveryBig5CharacterHasAGlyphInTheCaptionsFaces) {
    const QFont font = MappedFont(QString::fromUtf8("細明體"), 33);
    std::vector<QRawFont> faces;
    for (const QString& family : font.families()) {
        QFont one(family);
        one.setPixelSize(33);
        faces.push_back(QRawFont::fromFont(one));
        ASSERT_EQ(faces.back().familyName(), family) << "not installed";
    }
    QString missing;
    int characters = 0;
    for (const QChar c : EveryBig5Character()) {
        if (c == ' ' || c == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse) continue;
        ++characters;
        bool found = false;
        for (const QRawFont& face : faces) found = found || face.supportsCharacter(c);
        if (!found) missing += c;
    }
    EXPECT_GT(characters, 13000);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}
