#pragma once
#include <QString>

// Where the file dialogs open: the folder of the file the user last opened or saved,
// kept in the user's settings from one run to the next. Empty when none is known or
// it is gone.
QString LastFileFolder();
void RememberFileFolder(const QString& file);
