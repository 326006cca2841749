#include "settings/user_settings.h"

QSettings UserSettings() { return QSettings(QStringLiteral("Varrick"), QStringLiteral("Varrick")); }
