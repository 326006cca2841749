#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// varrick-labels: args exclude the program name; texts on out/err are UTF-8. With
// FILE "-" the list comes from in; with "-o -" the PDF goes to out and the summary to err.
// A label sheet needs Qt's application object to exist (fonts); --pattern does not.
// Exit codes: 0 done, 1 an entry or the selection refused or no label stock found, 2 bad usage, input or output,
// or too little memory, 3 labels that do not read back (--verify, --verify-only).
// What main finds out about the process's own streams before Qt starts.
struct ToolStreams {
    bool inputClosed = false;     // descriptor 0 was not open: FILE "-" is an error, not an empty list
    bool outputClosed = false;    // descriptor 1 was not open: "-o -" is an error, not a PDF for nobody
    bool errorIsTerminal = false;  // then the work's progress is counted on err
};

int RunLabelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                     const ToolStreams& streams = {});

class JobReach;

// The same with only what reach gives beyond a PDF of a text list, nothing when null: a run
// that needs more fails, naming the program that starts the job that has it.
int RunLabelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                     const ToolStreams& streams, const JobReach* reach);

// The same with standard input as in, its streams neither closed nor terminals.
int RunLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
