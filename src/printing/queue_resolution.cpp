#include "printing/queue_resolution.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <QPrinter>
#include <algorithm>
#include <cstdio>

#include "printing/print_service.h"

namespace {

// The driver-description interface is the only one that names a PPD's choices; CUPS
// marks it deprecated, not gone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// "300dpi", "300x600dpi": the dots across; 0 for anything else.
int DotsAcross(const char* choice) {
    int across = 0;
    int down = 0;
    char unit[4] = {};
    if (std::sscanf(choice, "%dx%d%3s", &across, &down, unit) == 3 ||
        std::sscanf(choice, "%d%3s", &across, unit) == 2)
        return std::string(unit) == "dpi" && across > 0 ? across : 0;
    return 0;
}

struct PpdResolutions {
    bool found = false;                                 // the queue has a PPD
    std::vector<std::pair<int, std::string>> choices;  // dpi and the choice's keyword
    int preferred = 0;
};

// The Resolution choices of the queue's PPD, or none when it has no PPD or no such option.
PpdResolutions FromPpd(const std::string& queue) {
    PpdResolutions found;
    const char* file = cupsGetPPD(queue.c_str());
    if (!file) return found;
    if (ppd_file_t* ppd = ppdOpenFile(file)) {
        found.found = true;
        ppdMarkDefaults(ppd);
        if (ppd_option_t* option = ppdFindOption(ppd, "Resolution")) {
            for (int i = 0; i < option->num_choices; ++i)
                if (const int dpi = DotsAcross(option->choices[i].choice))
                    found.choices.emplace_back(dpi, option->choices[i].choice);
            if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, "Resolution")) found.preferred = DotsAcross(marked->choice);
        } else if (ppd_attr_t* fixed = ppdFindAttr(ppd, "DefaultResolution", nullptr); fixed && fixed->value) {
            found.preferred = DotsAcross(fixed->value);
        }
        ppdClose(ppd);
    }
    unlink(file);
    return found;
}

#pragma GCC diagnostic pop

int Across(ipp_attribute_t* attribute, int index) {
    ipp_res_t units{};
    int down = 0;
    const int across = ippGetResolution(attribute, index, &down, &units);
    return units == IPP_RES_PER_CM ? (across * 254 + 50) / 100 : across;
}

QueueResolutions FromIpp(const std::string& queue) {
    QueueResolutions found{0, {}};
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return found;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution"))
            for (int i = 0; i < ippGetCount(supported); ++i) found.offered.push_back(Across(supported, i));
        if (ipp_attribute_t* preferred = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution"))
            found.preferred = Across(preferred, 0);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return found;
}

}  // namespace

QueueResolutions ResolutionsOf(const std::string& queue) {
    QueueResolutions result;
    // A queue with a PPD is its driver's: the service makes up 300 dpi for a PPD that
    // states none, so only a driverless queue is asked over IPP.
    const PpdResolutions ppd = FromPpd(queue);
    if (ppd.found) {
        for (const auto& choice : ppd.choices) result.offered.push_back(choice.first);
        result.preferred = ppd.preferred;
    } else {
        result = FromIpp(queue);
    }
    std::vector<int>& offered = result.offered;
    offered.erase(std::remove_if(offered.begin(), offered.end(), [](int dpi) { return dpi <= 0; }), offered.end());
    if (result.preferred <= 0)
        result.preferred = std::find(offered.begin(), offered.end(), kUnstatedDpi) != offered.end() || offered.empty()
                               ? kUnstatedDpi
                               : offered.front();
    offered.push_back(result.preferred);
    std::sort(offered.begin(), offered.end());
    offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
    return result;
}

void SetQueueResolution(QPrinter& printer, int dpi) {
    printer.setResolution(dpi);
    if (!SpoolsToService(printer)) return;
    const std::string resolution = std::to_string(dpi) + "dpi";
    // A driver reads its own option and ignores the IPP attribute; a driverless printer
    // takes the attribute.
    const std::string queue = ServiceQueue(printer);
    std::string keyword;
    for (const auto& [choiceDpi, choice] : FromPpd(queue).choices)
        if (choiceDpi == dpi && keyword.empty()) keyword = choice;
    const std::vector<int> ipp = keyword.empty() ? FromIpp(queue).offered : std::vector<int>{};
    const bool driverless = std::find(ipp.begin(), ipp.end(), dpi) != ipp.end();
    SetJobOption(printer, "Resolution", keyword.empty() ? nullptr : keyword.c_str());
    SetJobOption(printer, "printer-resolution", driverless ? resolution.c_str() : nullptr);
}
