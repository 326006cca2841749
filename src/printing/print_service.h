#pragma once
#include <string>
#include <vector>

#include "printing/service_status.h"

class QPageSize;
class QPrinter;

// A print service that takes a connection but never answers would hold every call to it
// for minutes: asked once, with this bound, it throws AppError "列印服務沒有回應".
// OpenPrintQueue asks first. A service not running at all is no error here.
inline constexpr int kServiceAnswerSeconds = 30;
void CheckServiceAnswers();

// Puts a queue's printer on the paper, with the least margins its queue has for that paper
// (none on a driver that prints any size edge to edge): the printable area is what the
// device can print, no less.
void SetQueuePaper(QPrinter& printer, const QPageSize& paper);

// The service's name of the printer's queue: Qt's "queue/instance" names an option set.
std::string ServiceQueue(const QPrinter& printer);

// Whether the printer hands its pages to a queue of the print service, rather than
// writing them to a file of its own.
bool SpoolsToService(const QPrinter& printer);

// Before making a job: the printer's queue must exist and accept jobs, else AppError
// naming it with what the service says of it. Its state, whose stopped says that a job
// would wait (a printer that writes a file: accepting, not stopped).
QueueState CheckQueueTakesJobs(const QPrinter& printer);

// The media a queue is asked for to print on paper of this size: the size the queue
// lists within a millimetre each way (by the paper's own name when that is the one),
// else a custom size, "Custom.36x89mm", which a driver that takes any size understands.
std::string QueueMedia(const std::string& queue, const QPageSize& paper);

// Sends a finished PDF to the printer's queue as one unnamed job, with what the
// printer carries that the service takes as job options (paper as QueueMedia names it, copies, sides,
// the options below): AppError when the service refuses it.
// Sending the file ourselves, rather than letting Qt send what it painted, is what
// lets a cancelled print send nothing.
void SubmitPdf(const QPrinter& printer, const std::string& path);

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
    std::string name;     // as its driver or the service names it, UTF-8; empty where neither does
};
std::vector<PaperSource> PaperSources(const std::string& queue);
