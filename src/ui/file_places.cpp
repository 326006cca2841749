#include "ui/file_places.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const char* const kOrganization = "Varrick";
const char* const kApplication = "Varrick";
const char* const kFolderKey = "files/lastFolder";

QSettings Settings() { return QSettings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication)); }

}  // namespace

QString LastFileFolder() {
    const QString folder = Settings().value(QString::fromLatin1(kFolderKey)).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void RememberFileFolder(const QString& file) {
    Settings().setValue(QString::fromLatin1(kFolderKey), QFileInfo(file).absolutePath());
}
