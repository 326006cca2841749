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
    checkInCaptionBox->setEnabled(checkCharacterBox->isChecked());
    auto settings = UserSettings();
    settings.setValue(QString::fromLatin1(kCheckKey), checkCharacterBox->isChecked());
    settings.setValue(QString::fromLatin1(kCaptionKey), checkInCaptionBox->isChecked());
    moBarCodeClick();
}
