#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "commandline/labels_arguments.h"
#include "commandline/labels_command.h"
#include "page/page_font.h"
#include "page/page_font_files.h"
#include "resident/resident_place.h"
#include "resident/resident_server.h"
#include "resident/resident_wire.h"

namespace {

// A sheet's pages are made and dropped one after another, and Qt's PDF writer takes
// buffers of megabytes for every page it compresses: left to the defaults, glibc maps or
// trims them afresh each time, and the kernel faults them in again page by page. Kept on
// the heap instead, the memory is used again.
void KeepBuffersOnTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);   // the largest glibc takes
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
}

// A standard descriptor left closed by the caller would be taken by the first file Qt
// opens (its event notifier took 0, and FILE "-" read as an empty list): it is held on
// /dev/null instead, and a closed standard input or output is told as such.
bool HoldIfClosed(int descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) return false;
    const int held = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != descriptor) close(held);
    return true;
}

// A command-line tool prints only its own words: Qt's notices (a missing runtime
// folder, a font it substitutes) are not for its users.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "varrick-labels: " << message.toStdString() << '\n';
}

// Only pages need Qt's GUI side (fonts, the painter); listing the label stock reads files.
bool DrawsPages(const std::vector<std::string>& args) {
    try {
        const LabelsTask task = TaskOf(LabelsArguments(args));
        return task == LabelsTask::Sheet || task == LabelsTask::AlignmentPage;
    } catch (const UsageError&) {
        return false;  // told as such, drawing nothing
    }
}

#if VARRICK_PDF_JOB
// A PDF job kept for the runs of a script (VARRICK_LABELS_RESIDENT): what every run would
// load and read first (the libraries, Qt's GUI side, the page font's faces) is done once,
// here, and each run is a fork of it.
[[noreturn]] void ServeResident(char** argv) {
    const int seconds = ResidentSeconds(argv[4]);
    if (seconds == 0) std::_Exit(2);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    UsePageFontFilesAlone();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varrick"));
    MeasureText("\xae\x77", 64);  // a Big5 caption: the face opened and its shaping set up
    ShapeTextOnce();
    ServeRuns(argv[2], argv[3], seconds, [](const std::vector<std::string>& args, std::uint32_t closed) {
        ToolStreams streams;
        streams.inputClosed = (closed & kInputClosed) != 0;
        streams.outputClosed = (closed & kOutputClosed) != 0;
        streams.errorIsTerminal = isatty(STDERR_FILENO) == 1;
        return RunLabelsCommand(args, std::cin, std::cout, std::cerr, streams, nullptr);
    });
    std::_Exit(0);
}
#endif

}  // namespace

// The part of varrick-labels that lays out and writes labels; the program itself answers
// what needs no drawing and starts this with the same arguments for the rest. Built twice:
// whole, and as the job for runs that only write a PDF (VARRICK_PDF_JOB), which links
// none of the print service's, the barcode reader's or the spreadsheets' libraries.
int main(int argc, char** argv) {
    KeepBuffersOnTheHeap();
#if VARRICK_PDF_JOB
    if (argc == 5 && std::strcmp(argv[1], kServeArgument) == 0) ServeResident(argv);
#endif
    ToolStreams streams;
    streams.inputClosed = HoldIfClosed(STDIN_FILENO);
    streams.outputClosed = HoldIfClosed(STDOUT_FILENO);
    HoldIfClosed(STDERR_FILENO);
    streams.errorIsTerminal = isatty(STDERR_FILENO) == 1;
    // A command-line tool: it draws pages, never windows, so it needs no display and
    // must not fail for want of one. Qt sees none of the arguments: they are ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQt);
    const std::vector<std::string> args(argv + 1, argv + argc);
    int qtArgc = 1;
    const bool drawsPages = DrawsPages(args);
#if VARRICK_PDF_JOB
    if (drawsPages) UsePageFontFilesAlone();
#endif
    const std::unique_ptr<QCoreApplication> app = drawsPages ? std::make_unique<QGuiApplication>(qtArgc, argv)
                                                             : std::make_unique<QCoreApplication>(qtArgc, argv);
    // The window's name, so that both read the user's own label templates from one data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Varrick"));
#if VARRICK_PDF_JOB
    const int exit = RunLabelsCommand(args, std::cin, std::cout, std::cerr, streams, nullptr);
#else
    const int exit = RunLabelsCommand(args, std::cin, std::cout, std::cerr, streams);
#endif
#if VARRICK_LEAKS_CHECKED
    return exit;  // taken down in full, so that the leak checker sees what was left
#else
    // Everything is written: what Qt and the libraries would take down (fonts, the platform,
    // their memory) goes with the process: taking it down was a thirtieth of a one-label run.
    std::fflush(nullptr);
    std::_Exit(exit);
#endif
}
