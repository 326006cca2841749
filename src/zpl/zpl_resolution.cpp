#include "zpl/zpl_resolution.h"

#include "text/app_error.h"
#include "text/big5.h"

namespace {

struct Printhead {
    int dpi;
    int dotsPerMillimetre;
};

const Printhead kPrintheads[] = {{152, 6}, {203, 8}, {300, 12}, {600, 24}};

// ^BY's module width, BARCODE's and B's narrow element, dots.
constexpr int kWidestNarrow = 10;

struct LanguageWords {
    PrinterLanguage language;
    const char* name;
    const char* word;
};
constexpr LanguageWords kWords[] = {{PrinterLanguage::Zpl, "ZPL II", "ZPL"},
                                    {PrinterLanguage::Tspl, "TSPL2", "TSPL2"},
                                    {PrinterLanguage::Epl, "EPL2", "EPL2"}};

}  // namespace

bool IsZplResolution(int dpi) { return ZplDotsPerMillimetre(dpi) > 0; }

std::string ZplResolutions() { return "152, 203, 300 or 600"; }

int ZplDotsPerMillimetre(int dpi) {
    for (const Printhead& head : kPrintheads)
        if (head.dpi == dpi) return head.dotsPerMillimetre;
    return 0;
}

void CheckZplPrintable(int dpi, int narrowDots) {
    if (!IsZplResolution(dpi))
        throw AppError(Big5("ZPL 印表機解析度 ") + std::to_string(dpi) + Big5(" dpi 不支援，只能是 ") +
                       ZplResolutions() + " dpi");
    if (narrowDots > kWidestNarrow)
        throw AppError(Big5("細線寬度 ") + std::to_string(narrowDots) + Big5(" 點超過 ZPL 條碼的上限 ") +
                       std::to_string(kWidestNarrow) + Big5(" 點"));
}

std::string LanguageName(PrinterLanguage language) {
    for (const LanguageWords& named : kWords)
        if (named.language == language) return named.name;
    return {};
}

std::string LanguageWord(PrinterLanguage language) {
    for (const LanguageWords& named : kWords)
        if (named.language == language) return named.word;
    return {};
}

void CheckLabelPrintable(PrinterLanguage language, int dpi, int narrowDots) {
    if (language == PrinterLanguage::Zpl) return CheckZplPrintable(dpi, narrowDots);
    const std::string word = LanguageWord(language);
    if (!IsZplResolution(dpi))
        throw AppError(word + Big5(" 印表機解析度 ") + std::to_string(dpi) + Big5(" dpi 不支援，只能是 ") +
                       ZplResolutions() + " dpi");
    if (narrowDots > kWidestNarrow)
        throw AppError(Big5("細線寬度 ") + std::to_string(narrowDots) + Big5(" 點超過 ") + word + Big5(" 條碼的上限 ") +
                       std::to_string(kWidestNarrow) + Big5(" 點"));
}
