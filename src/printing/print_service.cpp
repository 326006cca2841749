#include "printing/print_service.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "printing/driver_names.h"
#include "printing/job_submission.h"
#include "printing/queue_query.h"
#include "printing/service_status.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

std::string QueueName(const QPrinter& printer) { return printer.printerName().toLocal8Bit().toStdString(); }

// The service's last answer in this thread, for a message.
std::string ServiceReason() { return ServiceStatusText(cupsLastError(), cupsLastErrorString()); }

// Where Qt's CUPS printer keeps the options it sends with a job: name, value, name...
const auto kJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const char* SidesOption(const QPrinter& printer) {
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: return "one-sided";
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                            : "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    return "one-sided";
}

// A paper within this of a listed size, each way, is that size: templates and drivers
// round their sizes differently (A4 is 595 x 842 points to one, 210 x 297 mm to another).
constexpr int kSameMediaHundredths = 100;

// A size in hundredths of a millimetre, as PWG media are measured.
struct Hundredths {
    int width = 0, length = 0;
};

Hundredths HundredthsOf(const QPageSize& paper) {
    const QSizeF size = paper.size(QPageSize::Millimeter);
    return {static_cast<int>(std::lround(size.width() * 100)), static_cast<int>(std::lround(size.height() * 100))};
}

// Of the sizes listed, the one nearest the paper within kSameMediaHundredths each way;
// none when none is that near. Of equals, the first, unless a later one is preferred (a
// queue may list one size under two names, Letter as "AnsiA" too). The job's media and
// the paper laid out on are chosen by this one rule, so that they are one size.
template <typename List, typename SizeOf, typename Preferred>
const typename List::value_type* NearestListed(const List& listed, Hundredths paper, SizeOf sizeOf,
                                               Preferred preferred) {
    const typename List::value_type* nearest = nullptr;
    int nearestOff = 0;
    for (const auto& candidate : listed) {
        const Hundredths size = sizeOf(candidate);
        const int offWidth = std::abs(size.width - paper.width), offLength = std::abs(size.length - paper.length);
        if (offWidth > kSameMediaHundredths || offLength > kSameMediaHundredths) continue;
        const int off = offWidth + offLength;
        if (!nearest || off < nearestOff || (off == nearestOff && preferred(candidate)))
            nearest = &candidate, nearestOff = off;
    }
    return nearest;
}

struct ListedMedia {
    std::string name;  // PWG, as the service lists it
    Hundredths size;
};

// Hands each value the queue supports of an attribute to take(dest, info, value), with
// the destination and its information held only meanwhile.
template <typename Take>
void ForEachSupported(const std::string& queue, const char* attribute, Take take) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, attribute))
            for (int i = 0; i < ippGetCount(supported); ++i)
                if (const char* value = ippGetString(supported, i, nullptr)) take(dest, info, value);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
}

std::vector<ListedMedia> ListedSizes(const std::string& queue) {
    std::vector<ListedMedia> found;
    ForEachSupported(queue, "media", [&found](cups_dest_t*, cups_dinfo_t*, const char* name) {
        // The bounds of the custom sizes a queue takes are no size of their own.
        if (std::string_view(name).starts_with("custom_min") || std::string_view(name).starts_with("custom_max"))
            return;
        if (const pwg_media_t* media = pwgMediaForPWG(name)) found.push_back({name, {media->width, media->length}});
    });
    return found;
}

// Millimetres in a media name: at most two decimals, none trailing.
std::string MediaMillimetres(double millimetres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", millimetres);
    std::string figure = text;
    while (figure.back() == '0') figure.pop_back();
    if (figure.back() == '.') figure.pop_back();
    return figure;
}

}  // namespace

std::string QueueMedia(const std::string& queue, const QPageSize& paper) {
    const std::vector<ListedMedia> listed = ListedSizes(queue);
    const ListedMedia* nearest =
        NearestListed(listed, HundredthsOf(paper), [](const ListedMedia& media) { return media.size; },
                      [](const ListedMedia&) { return false; });
    if (!nearest) {
        const QSizeF size = paper.size(QPageSize::Millimeter);
        return "Custom." + MediaMillimetres(size.width()) + 'x' + MediaMillimetres(size.height()) + "mm";
    }
    // The paper's own name, as jobs have always asked for it, when it is the size listed.
    const std::string key = paper.key().toStdString();
    const pwg_media_t* named = pwgMediaForPPD(key.c_str());
    if (paper.id() != QPageSize::Custom && named && named->pwg && nearest->name == named->pwg) return key;
    return nearest->name;
}

std::string ServiceQueue(const QPrinter& printer) {
    const std::string name = QueueName(printer);
    return name.substr(0, name.find('/'));
}

bool SpoolsToService(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

// The size the queue lists nearest the paper, the one a job asks for (QueueMedia), with its
// own margins, under the paper's own name where the queue lists it twice; else the paper itself.
QPageSize ListedPaper(const QPrinter& printer, const QPageSize& paper) {
    const QList<QPageSize> listed = QPrinterInfo(printer).supportedPageSizes();
    const QPageSize* nearest = NearestListed(listed, HundredthsOf(paper), HundredthsOf,
                                             [&paper](const QPageSize& size) { return size.key() == paper.key(); });
    return nearest ? *nearest : paper;
}

void SetQueuePaper(QPrinter& printer, const QPageSize& paper) {
    printer.setPageSize(ListedPaper(printer, paper));
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

void CheckServiceAnswers() {
    const auto start = std::chrono::steady_clock::now();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kServiceAnswerSeconds * 1000, nullptr);
    if (!http) return;  // none listening: the look-up that follows says what there is to say
    httpSetTimeout(http, kServiceAnswerSeconds, [](http_t*, void*) { return 0; }, nullptr);
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = response || (httpError(http) != ETIMEDOUT &&
                                       std::chrono::steady_clock::now() - start <
                                           std::chrono::seconds(kServiceAnswerSeconds));
    ippDelete(response);
    httpClose(http);
    if (!answered) throw AppError(Big5("列印服務沒有回應"));
}

QueueState CheckQueueTakesJobs(const QPrinter& printer) {
    if (!SpoolsToService(printer)) return {};
    const std::string name = QueueName(printer);
    const std::optional<QueueState> state = ReadQueueState(ServiceQueue(printer));
    if (!state) throw AppError(Big5("無法開始列印工作 ") + name + ServiceReason());
    if (!state->accepting) throw AppError(Big5("無法開始列印工作 ") + name + QueueStateText(*state));
    return *state;
}

void SubmitPdf(const QPrinter& printer, const std::string& path) {
    // The options Qt's own CUPS printer sends, so a job looks as it always did; but
    // not its empty "landscape", which the service reads as false: the PDF's pages
    // already lie as the paper does.
    std::vector<std::pair<std::string, std::string>> options = {
        {"media", QueueMedia(ServiceQueue(printer), printer.pageLayout().pageSize())},
        {"sides", SidesOption(printer)},
    };
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        if (printer.collateCopies()) options.emplace_back("Collate", "True");
    }
    const QStringList carried = printer.printEngine()->property(kJobOptions).toStringList();
    for (qsizetype i = 0; i + 1 < carried.size(); i += 2)
        options.emplace_back(carried[i].toStdString(), carried[i + 1].toStdString());

    SubmitFile(ServiceQueue(printer), QueueName(printer), path, CUPS_FORMAT_PDF, options);
}

void SetJobOption(QPrinter& printer, const char* name, const char* value) {
    if (printer.outputFormat() != QPrinter::NativeFormat) return;
    QStringList options = printer.printEngine()->property(kJobOptions).toStringList();
    const QString key = QString::fromLatin1(name);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == key) {
            options.remove(i, 2);
            break;
        }
    }
    if (value) options << key << QString::fromUtf8(value);
    printer.printEngine()->setProperty(kJobOptions, options);
}

std::string JobOption(const QPrinter& printer, const char* name) {
    if (printer.outputFormat() != QPrinter::NativeFormat) return {};
    const QStringList options = printer.printEngine()->property(kJobOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == QLatin1String(name)) return options[i + 1].toStdString();
    return {};
}

std::vector<PaperSource> PaperSources(const std::string& queue) {
    std::vector<PaperSource> found;
    ForEachSupported(queue, "media-source", [&found](cups_dest_t* dest, cups_dinfo_t* info, const char* keyword) {
        const char* name = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
        found.push_back({keyword, name && std::string_view(name) != keyword ? name : ""});
    });
    // The service lists a driver's sources in the driver's own order, each under the
    // keyword it maps that source to: where as many are listed, the names pair up.
    const std::vector<DriverChoice> driver = DriverNamesOf(queue).sources;
    if (driver.size() == found.size())
        for (std::size_t i = 0; i < found.size(); ++i) found[i].name = driver[i].name;
    return found;
}
