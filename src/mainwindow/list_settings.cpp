// The main window's two settings of the list, kept in the user's settings from one run to
// the next: the warning of repeated values, and the question before unsaved entries go.
#include <QCheckBox>

#include "mainwindow/bar_main.h"
#include "settings/user_settings.h"

namespace {

const char* const kDuplicatesKey = "list/warnOfDuplicates";
const char* const kAskKey = "list/askBeforeUnsavedGo";

}  // namespace

void TfmBarCode::RestoreListSettings() {
    const auto settings = UserSettings();
    duplicateWarningBox->setChecked(settings.value(QString::fromLatin1(kDuplicatesKey), true).toBool());
    askUnsavedBox->setChecked(settings.value(QString::fromLatin1(kAskKey), true).toBool());
}

void TfmBarCode::ListSettingClick() {
    auto settings = UserSettings();
    const QString duplicatesKey = QString::fromLatin1(kDuplicatesKey), askKey = QString::fromLatin1(kAskKey);
    const bool warned = settings.value(duplicatesKey, true).toBool();
    const bool asked = settings.value(askKey, true).toBool();
    settings.setValue(duplicatesKey, duplicateWarningBox->isChecked());
    settings.setValue(askKey, askUnsavedBox->isChecked());
    try {
        SaveUserSettings(settings);
    } catch (...) {
        // A choice that cannot be kept is not taken.
        settings.setValue(duplicatesKey, warned);
        settings.setValue(askKey, asked);
        duplicateWarningBox->setChecked(warned);
        askUnsavedBox->setChecked(asked);
        throw;
    }
    ReportDuplicates();
}

void TfmBarCode::KeepAskSetting(bool ask) {
    askUnsavedBox->setChecked(ask);
    ListSettingClick();
}
