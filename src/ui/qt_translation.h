#pragma once

class QCoreApplication;

// Loads Qt's own Traditional Chinese translation into the application, whatever the
// system's locale, so that Qt's dialogs and buttons speak the program's language.
// False when the translation is not installed.
bool InstallQtTranslation(QCoreApplication& app);
