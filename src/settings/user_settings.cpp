#include "settings/user_settings.h"

#include <QFile>

QSettings UserSettings() { return QSettings(QStringLiteral("Varrick"), QStringLiteral("Varrick")); }

QString QueueKey(const char* group, const std::string& queue) {
    return QString::fromLatin1(group) + QLatin1Char('/') +
           QString::fromLatin1(QByteArray::fromStdString(queue).toPercentEncoding());
}

void SaveUserSettings(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError) return;
    QFile file(settings.fileName());
    const bool opens = file.open(QIODevice::Append);
    throw FileError("無法寫入檔案 ", QFile::encodeName(settings.fileName()).toStdString(),
                    opens ? std::string() : file.errorString().toStdString());
}
