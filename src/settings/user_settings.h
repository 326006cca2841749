#pragma once
#include <QFile>
#include <QSettings>

#include "text/file_error.h"

// The user's settings (~/.config/Varrick/Varrick.conf), one file for every program of the
// project, so that what the window keeps the command line finds.
QSettings UserSettings();

// Writes what was set out to the file now: Qt would write it later, or never, and say
// nothing. A file that cannot be written throws FileError naming it, with the system's
// reason where opening the file gives one.
inline void SaveUserSettings(QSettings& settings) {
    settings.sync();
    if (settings.status() == QSettings::NoError) return;
    QFile file(settings.fileName());
    const bool opens = file.open(QIODevice::Append);
    throw FileError("無法寫入檔案 ", QFile::encodeName(settings.fileName()).toStdString(),
                    opens ? std::string() : file.errorString().toStdString());
}
