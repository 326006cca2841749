#pragma once
#include <QSettings>

// The user's settings (~/.config/Varrick/Varrick.conf), one file for every program of the
// project, so that what the window keeps the command line finds.
QSettings UserSettings();
