#pragma once

class QCoreApplication;

// Loads Qt's own Traditional Chinese translation into the application, whatever the
// system's locale, so that Qt's dialogs and buttons speak the program's language, and
// the program's own words for the texts the window shows that it lacks. False when Qt's
// translation is not installed (the program's own words are there all the same).
bool InstallQtTranslation(QCoreApplication& app);
