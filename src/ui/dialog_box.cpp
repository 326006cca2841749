#include "ui/dialog_box.h"

#include <QVariant>
#include <QWidget>

namespace {
const char* const kDialogBoxProperty = "varrickDialogBox";
}

bool IsDialogBox(const QWidget* window) { return window && window->property(kDialogBoxProperty).toBool(); }

void MarkAsDialogBox(QWidget* window) { window->setProperty(kDialogBoxProperty, true); }
