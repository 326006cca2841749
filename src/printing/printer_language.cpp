#include "printing/printer_language.h"

#include <cups/cups.h>

#include <QRegularExpression>
#include <QString>

namespace {

// What the driver calls itself, from its PPD's NickName.
constexpr const char* kDriverName = "printer-make-and-model";
// The word a driver for ZPL II printers names its language by.
constexpr const char* kZplWord = "\\bZPL(\\s*II)?\\b";

}  // namespace

PrinterLanguage QueueLanguage(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return PrinterLanguage::Pages;
    const char* model = cupsGetOption(kDriverName, dest->num_options, dest->options);
    const bool zpl = model && QString::fromUtf8(model).contains(
                                  QRegularExpression(QString::fromLatin1(kZplWord), QRegularExpression::CaseInsensitiveOption));
    cupsFreeDests(1, dest);
    return zpl ? PrinterLanguage::Zpl : PrinterLanguage::Pages;
}
