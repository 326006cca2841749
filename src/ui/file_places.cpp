#include "ui/file_places.h"

#include <QDir>
#include <QFileInfo>

#include "settings/user_settings.h"

namespace {

const char* const kFolderKey = "files/lastFolder";

}  // namespace

QString LastFileFolder() {
    const QString folder = UserSettings().value(QString::fromLatin1(kFolderKey)).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void RememberFileFolder(const QString& file) {
    UserSettings().setValue(QString::fromLatin1(kFolderKey), QFileInfo(file).absolutePath());
}
