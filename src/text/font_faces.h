#pragma once
#include <QFont>
#include <QString>

// The Windows faces the interface is designed in, mapped to installed faces that
// render Chinese. pixelHeight is in the target device's pixels.
QString InstalledFace(const QString& windowsFace);
QFont MappedFont(const QString& windowsFace, int pixelHeight);
