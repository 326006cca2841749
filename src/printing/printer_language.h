#pragma once
#include <optional>
#include <string>

// The language a print queue's printer speaks: pages (PDF, which its driver turns into
// whatever the printer takes), or a label printer's own, whose printers draw the labels
// themselves: ZPL II, TSPL2 or EPL2.
enum class PrinterLanguage { Pages, Zpl, Tspl, Epl };

// The language the queue's driver names in its make and model: ZPL II as CUPS's sample
// Zebra driver does ("Zebra ZPL Label Printer"), EPL2 ("Zebra EPL2 Label Printer"), TSPL2
// for a TSC printer or one that names TSPL; pages otherwise, and for a queue the service
// does not know.
PrinterLanguage DriverLanguage(const std::string& queue);

// The language the user chose for the queue in 印表機設定, kept in the user's settings
// (printerLanguages/QUEUE: "pages", "zpl", "tspl" or "epl"); nothing when none is kept, or the text kept
// is neither, as a hand-edited file may hold.
std::optional<PrinterLanguage> ChosenLanguage(const std::string& queue);

// Keeps the user's choice for the queue; its driver's own language is kept as no choice.
// Throws FileError when the settings file cannot be written, and nothing is kept.
void SaveLanguage(const std::string& queue, PrinterLanguage language);

// The language a driver's make and model names (see DriverLanguage).
PrinterLanguage LanguageOfModel(const std::string& makeAndModel);

// What the queue's jobs are written in: the user's choice, else what its driver names.
PrinterLanguage QueueLanguage(const std::string& queue);
