#include "text/font_faces.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// Windows face -> installed face (fonts-arphic-uming, fonts-liberation2, fonts-dejavu-core).
const std::array<std::pair<const char*, const char*>, 7> kFaceMap = {{
    {"細明體", "AR PL UMing TW"},
    {"新細明體", "AR PL UMing TW"},
    {"Fixedsys", "AR PL UMing TW"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
}};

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
