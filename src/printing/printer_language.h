#pragma once
#include <optional>
#include <string>

// The language a print queue's printer speaks: pages (PDF, which its driver turns into
// whatever the printer takes) or ZPL II, which label printers draw themselves.
enum class PrinterLanguage { Pages, Zpl };

// ZPL II when the queue's driver names it, as CUPS's sample Zebra driver does ("Zebra ZPL
// Label Printer"); pages otherwise, and for a queue the service does not know.
PrinterLanguage DriverLanguage(const std::string& queue);

// The language the user chose for the queue in 印表機設定, kept in the user's settings
// (printerLanguages/QUEUE: "pages" or "zpl"); nothing when none is kept, or the text kept
// is neither, as a hand-edited file may hold.
std::optional<PrinterLanguage> ChosenLanguage(const std::string& queue);

// Keeps the user's choice for the queue; its driver's own language is kept as no choice.
// Throws FileError when the settings file cannot be written, and nothing is kept.
void SaveLanguage(const std::string& queue, PrinterLanguage language);

// What the queue's jobs are written in: the user's choice, else what its driver names.
PrinterLanguage QueueLanguage(const std::string& queue);
