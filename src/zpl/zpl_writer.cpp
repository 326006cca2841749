#include "zpl/zpl_writer.h"

#include "zpl/language_writer.h"

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device,
                   const std::vector<int>& pages, Progress* progress) {
    return WriteLabels(PrinterLanguage::Zpl, sheet, printer, device, pages, progress);
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, QIODevice& device, Progress* progress) {
    return WriteLabels(PrinterLanguage::Zpl, sheet, printer, device, progress);
}

long long WriteZpl(const LabelSheet& sheet, const PrinterGeometry& printer, const std::string& path,
                   Progress* progress) {
    return WriteLabels(PrinterLanguage::Zpl, sheet, printer, path, progress);
}
