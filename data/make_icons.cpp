// Writes the program's icon into an icon theme folder: hicolor/NxN/apps/NAME.png at every menu
// size and hicolor/scalable/apps/NAME.svg, all from the picture the window shows.
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

#include "mainwindow/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER NAME\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int side : kAppIconSizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps/").arg(side);
        if (!QDir().mkpath(folder) || !AppIconImage(side).save(folder + name + ".png")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder + name + ".png"));
            return 1;
        }
    }
    const QString folder = root + "scalable/apps/";
    QFile svg(folder + name + ".svg");
    if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly) || svg.write(AppIconSvg()) < 0) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
