// The main window's check character: whether each symbol carries it, and whether the
// caption shows it, kept in the user's settings from one run to the next.
#include <QCheckBox>

#include "mainwindow/bar_main.h"
#include "settings/user_settings.h"

namespace {

const char* const kCheckKey = "labels/checkCharacter";
const char* const kCaptionKey = "labels/checkInCaption";

}  // namespace

CheckCharacter TfmBarCode::CheckSetting() const {
    return checkCharacterBox->isChecked() ? CheckCharacter::Modulo43 : CheckCharacter::None;
}

bool TfmBarCode::CheckInCaption() const { return checkCharacterBox->isChecked() && checkInCaptionBox->isChecked(); }

void TfmBarCode::RestoreCheckCharacter() {
    const auto settings = UserSettings();
    checkCharacterBox->setChecked(settings.value(QString::fromLatin1(kCheckKey), false).toBool());
    checkInCaptionBox->setChecked(settings.value(QString::fromLatin1(kCaptionKey), false).toBool());
    checkInCaptionBox->setEnabled(checkCharacterBox->isChecked());
}

void TfmBarCode::CheckCharacterClick() {
    auto settings = UserSettings();
    const QString checkKey = QString::fromLatin1(kCheckKey), captionKey = QString::fromLatin1(kCaptionKey);
    const bool wasChecked = settings.value(checkKey, false).toBool();
    const bool wasInCaption = settings.value(captionKey, false).toBool();
    settings.setValue(checkKey, checkCharacterBox->isChecked());
    settings.setValue(captionKey, checkInCaptionBox->isChecked());
    try {
        SaveUserSettings(settings);
    } catch (...) {
        // A choice that cannot be kept is not taken, here or in what later reads the settings.
        settings.setValue(checkKey, wasChecked);
        settings.setValue(captionKey, wasInCaption);
        checkCharacterBox->setChecked(wasChecked);
        checkInCaptionBox->setChecked(wasInCaption);
        checkInCaptionBox->setEnabled(wasChecked);
        throw;
    }
    checkInCaptionBox->setEnabled(checkCharacterBox->isChecked());
    moBarCodeClick();
}
