#include "text/font_faces.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// Windows face -> installed face (fonts-noto-cjk, fonts-arphic-uming, fonts-liberation2,
// fonts-dejavu-core). The Ming faces go to Noto's Ming-style serif and Fixedsys to its
// monospace: both hold Big5's characters, and at 12 pixels their Latin tells $ from S
// and l from 1, which UMing's does not.
const std::array<std::pair<const char*, const char*>, 7> kFaceMap = {{
    {"細明體", "Noto Serif CJK TC"},
    {"新細明體", "Noto Serif CJK TC"},
    {"Fixedsys", "Noto Sans Mono CJK TC"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
}};

// Where a face lacks a Big5 character (Noto has no U+2252 ≒), UMing has it.
constexpr const char* kChineseFallback = "AR PL UMing TW";

}  // namespace

QString InstalledFace(const QString& windowsFace) {
    for (const auto& [windows, installed] : kFaceMap)
        if (windowsFace == QString::fromUtf8(windows))
            return QString::fromUtf8(installed);
    return windowsFace;
}

QFont MappedFont(const QString& windowsFace, int pixelHeight) {
    QFont font(InstalledFace(windowsFace));
    font.setFamilies(QStringList{InstalledFace(windowsFace), QString::fromUtf8(kChineseFallback)});
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
