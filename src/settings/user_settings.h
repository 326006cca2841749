#pragma once
#include <QSettings>
#include <string>

#include "text/file_error.h"

// The user's settings (~/.config/Varrick/Varrick.conf), one file for every program of the
// project, so that what the window keeps the command line finds.
QSettings UserSettings();

// The key of one print queue's setting in a group ("printerOffsets/QUEUE"). Queue names
// cannot hold '/', which QSettings would read as a group; the percent form keeps any other
// character a queue name may have apart from the key's own syntax.
QString QueueKey(const char* group, const std::string& queue);

// Writes what was set out to the file now: Qt would write it later, or never, and say
// nothing. A file that cannot be written throws FileError naming it, with the system's
// reason where opening the file gives one.
void SaveUserSettings(QSettings& settings);
