#pragma once
#include <memory>
#include <string>
#include <vector>

class QPrinter;

// A queue of the system's print service, by name, as a printer drawn on at Qt's
// HighResolution with the queue's default paper and that paper's printable area.
// An unknown queue throws AppError naming it.
std::unique_ptr<QPrinter> OpenPrintQueue(const std::string& name);

// Qt hands a queue printer's job to the print service when painting ends and drops
// the service's answer. These two bracket the painting to get that answer back; for
// a printer that writes a file they do nothing.
//
// Before painting: the queue must exist and accept jobs, else AppError.
void CheckQueueTakesJobs(const QPrinter& printer);
// After painting: AppError when the service refused or lost the job.
void CheckJobAccepted(const QPrinter& printer);

// The print service's options that the printer passes with its next job (page-set,
// media-source...): sets one, or with no value takes it off. Nothing for a printer
// that writes a file.
void SetJobOption(QPrinter& printer, const char* name, const char* value);
// The value of one of those options, or empty.
std::string JobOption(const QPrinter& printer, const char* name);

// The paper sources a queue offers (its media-source choices), in its own order;
// none when the service names none.
struct PaperSource {
    std::string keyword;  // as the service takes it
    std::string name;     // as the service shows it, UTF-8
};
std::vector<PaperSource> PaperSources(const std::string& queue);
