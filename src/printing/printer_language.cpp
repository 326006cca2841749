#include "printing/printer_language.h"

#include <cups/cups.h>

#include <QRegularExpression>
#include <QString>

#include "settings/user_settings.h"

namespace {

// What the driver calls itself, from its PPD's NickName.
constexpr const char* kDriverName = "printer-make-and-model";
// The words a driver names its printer's language by, looked for in this order.
struct LanguageWord {
    PrinterLanguage language;
    const char* pattern;
};
constexpr LanguageWord kWords[] = {
    {PrinterLanguage::Zpl, "\\bZPL(\\s*II)?\\b"},
    {PrinterLanguage::Epl, "\\bEPL\\s*2?\\b"},
    {PrinterLanguage::Tspl, "\\b(TSPL\\s*2?|TSC)\\b"},
};

// The user's choices, a queue's under this group, and how each is written.
constexpr const char* kChoices = "printerLanguages";
struct Named {
    PrinterLanguage language;
    const char* kept;
};
constexpr Named kNames[] = {{PrinterLanguage::Pages, "pages"},
                            {PrinterLanguage::Zpl, "zpl"},
                            {PrinterLanguage::Tspl, "tspl"},
                            {PrinterLanguage::Epl, "epl"}};

}  // namespace

PrinterLanguage DriverLanguage(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return PrinterLanguage::Pages;
    const char* model = cupsGetOption(kDriverName, dest->num_options, dest->options);
    const std::string makeAndModel = model ? model : "";
    cupsFreeDests(1, dest);
    return LanguageOfModel(makeAndModel);
}

PrinterLanguage LanguageOfModel(const std::string& makeAndModel) {
    const QString model = QString::fromUtf8(makeAndModel);
    for (const LanguageWord& word : kWords)
        if (model.contains(QRegularExpression(QString::fromLatin1(word.pattern), QRegularExpression::CaseInsensitiveOption)))
            return word.language;
    return PrinterLanguage::Pages;
}

std::optional<PrinterLanguage> ChosenLanguage(const std::string& queue) {
    const QString kept = UserSettings().value(QueueKey(kChoices, queue)).toString();
    for (const Named& name : kNames)
        if (kept == QLatin1String(name.kept)) return name.language;
    return std::nullopt;
}

void SaveLanguage(const std::string& queue, PrinterLanguage language) {
    QSettings settings = UserSettings();
    if (language == DriverLanguage(queue))
        settings.remove(QueueKey(kChoices, queue));
    else
        for (const Named& name : kNames)
            if (name.language == language) settings.setValue(QueueKey(kChoices, queue), QLatin1String(name.kept));
    SaveUserSettings(settings);
}

PrinterLanguage QueueLanguage(const std::string& queue) {
    return ChosenLanguage(queue).value_or(DriverLanguage(queue));
}
