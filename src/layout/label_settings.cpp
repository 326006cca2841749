/*
 * Builds the page caption, calling Symbols for the value only when the check character must show.
 */
#include "layout/label_settings.h"

std::string LabelSettings::PageCaption(std::string_view value, std::string_view description) const {
    if (!checkCharacter || !captionShowsCheck) return CaptionText(value, description, PageTarget, Caption());
    return CaptionText(ValueWithCheck(value, Symbols(value)), description, PageTarget, Caption());
}
