#include "printing/driver_names.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <string_view>

namespace {

// The program speaks Traditional Chinese whatever the process's locale, so the PPD's
// translations are asked for by name rather than through the locale (ppdLocalize).
const char* const kLanguages[] = {"zh_TW", "zh_HK"};

// The driver-description interface is the only one that names a PPD's choices; CUPS
// marks it deprecated, not gone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

std::string ChoiceName(ppd_file_t* ppd, const char* option, const ppd_choice_t& choice) {
    for (const char* language : kLanguages) {
        const std::string keyword = std::string(language) + '.' + option;
        if (ppd_attr_t* translated = ppdFindAttr(ppd, keyword.c_str(), choice.choice);
            translated && translated->text[0])
            return translated->text;
    }
    return choice.text;
}

std::vector<DriverChoice> Choices(ppd_file_t* ppd, const char* option) {
    std::vector<DriverChoice> found;
    if (ppd_option_t* listed = ppdFindOption(ppd, option))
        for (int i = 0; i < listed->num_choices; ++i)
            found.push_back({listed->choices[i].choice, ChoiceName(ppd, option, listed->choices[i])});
    return found;
}

}  // namespace

DriverNames DriverNamesOf(const std::string& queue) {
    DriverNames names;
    const char* file = cupsGetPPD(queue.c_str());
    if (!file) return names;
    if (ppd_file_t* ppd = ppdOpenFile(file)) {
        names.papers = Choices(ppd, "PageSize");
        names.sources = Choices(ppd, "InputSlot");
        ppdClose(ppd);
    }
    unlink(file);
    return names;
}

#pragma GCC diagnostic pop
