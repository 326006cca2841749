#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commandline/quick_command.h"
#include "resident/resident_client.h"

namespace {

// A job program, where this one lies relative to it, found from this program's own file
// so that a build folder, a package and any prefix all run their own.
std::string JobPath(const char* job) {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" + job;
}

}  // namespace

// A script may run varrick-labels once for every label: what needs no drawing is answered
// here, with none of Qt, the print service or the PDF libraries loaded; the rest is the
// job's, started in this process's place with the same arguments and descriptors.
int main(int argc, char** argv) {
    if (const std::optional<int> exit = RunQuickLabelsCommand({argv + 1, argv + argc}, std::cout, std::cerr))
        return *exit;
    // A run that only writes a PDF starts the job that loads the least, or hands itself to
    // one kept running for a script's runs.
    const bool pdfOnly = WritesPdfOnly(LabelsArguments({argv + 1, argv + argc}));
    const std::string job = JobPath(pdfOnly ? VARRICK_LABELS_PDF_JOB : VARRICK_LABELS_JOB);
    if (pdfOnly)
        if (const std::optional<int> exit = RunResident(job, argc, argv)) return *exit;
    execv(job.c_str(), argv);
    std::cerr << "varrick-labels: cannot start " << job << " (" << std::strerror(errno) << ")\n";
    return 2;
}
