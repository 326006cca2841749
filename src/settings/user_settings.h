#pragma once
#include <QSettings>

#include "text/file_error.h"

// The user's settings (~/.config/Varrick/Varrick.conf), one file for every program of the
// project, so that what the window keeps the command line finds.
QSettings UserSettings();

// Writes what was set out to the file now: Qt would write it later, or never, and say
// nothing. A file that cannot be written throws FileError naming it, with the system's
// reason where opening the file gives one.
void SaveUserSettings(QSettings& settings);
