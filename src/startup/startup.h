#pragma once
#include <QObject>
#include <memory>

#include "symbology/edition.h"

class Dialogs;

// The program: application object, main window, the start-up page document, the
// event loop, then destruction, the last created first. Returns the exit code.
int RunVarrick(int argc, char** argv, Edition edition);

// Start-up's page document window, created after the main window and destroyed
// before it. Nothing refers to it afterwards.
std::unique_ptr<QObject> CreateStartupPageDocument(Dialogs& dialogs);
