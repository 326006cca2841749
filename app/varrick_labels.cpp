#include <QGuiApplication>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

#include "commandline/labels_command.h"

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

}  // namespace

int main(int argc, char** argv) {
    KeepBuffersOnTheHeap();
    // A command-line tool: it draws pages, never windows, so it needs no display and
    // must not fail for want of one. Qt sees none of the arguments: they are ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // The window's name, so that both read the user's own label templates from one data folder.
    QGuiApplication::setApplicationName(QStringLiteral("Varrick"));
    return RunLabelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
