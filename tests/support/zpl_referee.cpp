#include "support/zpl_referee.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

std::vector<QImage> RenderZpl(const std::string& zplPath, int widthDots, int heightDots, int dotsPerMm,
                              const std::string& folder) {
    const QString referee = QStringLiteral(VARRICK_ZPL_REFEREE_DIR);
    if (!QFile::exists(referee + "/node_modules/zpl-renderer-js/package.json"))
        throw std::runtime_error("the ZPL referee is not installed: run npm ci in tests/zpl_referee (scripts/test.sh does)");
    const QString prefix = QString::fromStdString(folder) + "/referee";
    QProcess node;
    node.start(QStringLiteral("node"),
               {referee + "/render.cjs", QString::fromStdString(zplPath),
                QString::number(static_cast<double>(widthDots) / dotsPerMm, 'f', 4),
                QString::number(static_cast<double>(heightDots) / dotsPerMm, 'f', 4), QString::number(dotsPerMm),
                prefix});
    if (!node.waitForFinished(120'000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        throw std::runtime_error("the ZPL referee failed: " + node.readAllStandardError().toStdString() +
                                 node.errorString().toStdString());
    const int count = node.readAllStandardOutput().trimmed().toInt();
    std::vector<QImage> labels;
    for (int i = 1; i <= count; ++i) {
        const QString png = prefix + '-' + QString::number(i) + ".png";
        QImage image(png);
        if (image.isNull()) throw std::runtime_error("the ZPL referee wrote no " + png.toStdString());
        labels.push_back(image.convertToFormat(QImage::Format_Grayscale8));
        QFile::remove(png);
    }
    return labels;
}
