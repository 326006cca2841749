#pragma once
#include <string>
#include <vector>

// The print service's answer for a message: the common IPP statuses in Chinese with
// the service's own words kept in brackets, " (拒絕存取 [Forbidden])"; any other as the
// service put it, " (Printer on fire)"; nothing when the service said nothing or Big5
// cannot hold its words. Big5, with its leading space.
std::string ServiceStatusText(int ippStatus, const char* serviceWords);

// What the print service says of a queue, and of a job on it, in its own words (UTF-8).
struct QueueState {
    bool accepting = true;             // printer-is-accepting-jobs
    bool stopped = false;              // printer-state stopped: paused, its jobs wait
    std::string message;               // printer-state-message, such as a cupsreject reason
    std::vector<std::string> reasons;  // printer-state-reasons keywords
    std::string jobMessage;            // the job's job-printer-state-message
};

// The queue's state for a message: whether it takes jobs or is paused, with the service's
// message in brackets, then each reason in Chinese where we know it with its keyword in
// brackets, " (印表機不接受工作 [out of labels]；缺紙 [media-empty-error])"; nothing when
// it says nothing. Words Big5 cannot hold are left out.
std::string QueueStateText(const QueueState& state);

// A job the service refused: its status as above, then what the queue says.
std::string ServiceStatusText(int ippStatus, const char* serviceWords, const QueueState& queue);

// A paused queue's warning before a job is sent to it: the job will wait (Big5).
std::string PausedQueueText(const std::string& queue, const QueueState& state);
