#pragma once
#include <string>

// The language a print queue's printer speaks: pages (PDF, which its driver turns into
// whatever the printer takes) or ZPL II, which label printers draw themselves.
enum class PrinterLanguage { Pages, Zpl };

// ZPL II when the queue's driver names it, as CUPS's sample Zebra driver does ("Zebra ZPL
// Label Printer"); pages otherwise, and for a queue the service does not know.
PrinterLanguage QueueLanguage(const std::string& queue);
