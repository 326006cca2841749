#pragma once

class QWidget;

// Whether a window is one of the program's dialog boxes (they do not count as the
// program's own windows when the main window tells whether it has been activated).
bool IsDialogBox(const QWidget* window);
void MarkAsDialogBox(QWidget* window);
