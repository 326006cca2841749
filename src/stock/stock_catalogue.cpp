#include "stock/stock_catalogue.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <map>

#include "stock/template_file.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

const char* const kTemplateFiles[] = {"*.xml", "*.template"};

// Equivalents of equivalents are followed this far, which also ends a loop of them.
constexpr int kLongestEquivalentChain = 8;

QString Folded(const std::string& text) { return QString::fromStdString(text).simplified().toCaseFolded(); }

QString ProductKey(const std::string& brand, const std::string& part) { return Folded(brand + " " + part); }

std::string Skipped(const LabelStock& stock, const std::string& reason) {
    return Utf8ToBig5Lossy("範本檔 " + stock.file + "：略過標籤紙 " + StockName(stock) + "：" + reason);
}

struct Gathered {
    std::map<QString, LabelStock> products;  // by product key; a later file's replaces an earlier one's
    std::map<std::string, PaperSize> papers;
    std::vector<std::string> warnings;
};

void Gather(const std::string& folder, Gathered& into) {
    QStringList filters;
    for (const char* pattern : kTemplateFiles) filters << QLatin1String(pattern);
    const QDir dir(QString::fromStdString(folder));
    // FIFOs, devices and dangling links are listed too, so that each is left out with a warning.
    for (const QString& name : dir.entryList(filters, QDir::Files | QDir::System | QDir::Readable, QDir::Name)) {
        try {
            TemplateFile file = ReadTemplateFile(dir.filePath(name).toStdString());
            for (LabelStock& product : file.products)
                into.products[ProductKey(product.brand, product.part)] = std::move(product);
            for (PaperSize& paper : file.papers) into.papers[paper.id] = paper;
            into.warnings.insert(into.warnings.end(), file.warnings.begin(), file.warnings.end());
        } catch (const AppError& e) {
            into.warnings.push_back(e.message());
        }
    }
}

// The product an equivalent copies, followed through equivalents of equivalents.
const LabelStock* Original(const LabelStock& stock, const Gathered& all) {
    const LabelStock* at = &stock;
    for (int step = 0; step < kLongestEquivalentChain && !at->equivalentOf.empty(); ++step) {
        const auto found = all.products.find(ProductKey(at->brand, at->equivalentOf));
        if (found == all.products.end()) return nullptr;
        at = &found->second;
    }
    return at->equivalentOf.empty() ? at : nullptr;
}

// Geometry and paper from the original; names, description and file of its own.
LabelStock Equivalent(const LabelStock& alias, const LabelStock& original) {
    LabelStock stock = original;
    stock.brand = alias.brand;
    stock.part = alias.part;
    stock.equivalentOf = alias.equivalentOf;
    stock.file = alias.file;
    if (!alias.description.empty()) stock.description = alias.description;
    return stock;
}

bool SizePaper(LabelStock& stock, const Gathered& all) {
    if (stock.paperId == "Other") return true;
    const auto paper = all.papers.find(stock.paperId);
    if (paper == all.papers.end()) return false;
    stock.paperWidth = paper->second.width;
    stock.paperHeight = paper->second.height;
    return true;
}

bool NameOrder(const LabelStock& a, const LabelStock& b) {
    const int brand = QString::fromStdString(a.brand).compare(QString::fromStdString(b.brand), Qt::CaseInsensitive);
    if (brand != 0) return brand < 0;
    return QString::fromStdString(a.part).compare(QString::fromStdString(b.part), Qt::CaseInsensitive) < 0;
}

}  // namespace

StockCatalogue::StockCatalogue(const std::vector<std::string>& folders) {
    Gathered all;
    for (const std::string& folder : folders) Gather(folder, all);
    warnings_ = std::move(all.warnings);
    for (const auto& [key, gathered] : all.products) {
        LabelStock stock = gathered;
        if (!stock.equivalentOf.empty()) {
            const LabelStock* original = Original(stock, all);
            if (!original) {
                warnings_.push_back(Skipped(stock, "找不到它的 equiv " + stock.brand + " " + stock.equivalentOf + " 的原型"));
                continue;
            }
            stock = Equivalent(stock, *original);
        }
        if (!SizePaper(stock, all)) {
            warnings_.push_back(Skipped(stock, "紙張 " + stock.paperId + " 不明"));
            continue;
        }
        products_.push_back(std::move(stock));
    }
    std::sort(products_.begin(), products_.end(), NameOrder);
}

const LabelStock& StockCatalogue::Stock(std::string_view name) const {
    const QString wanted = Folded(std::string(name));
    const auto found = std::find_if(products_.begin(), products_.end(),
                                    [&](const LabelStock& s) { return ProductKey(s.brand, s.part) == wanted; });
    if (found == products_.end()) throw AppError(Utf8ToBig5Lossy("找不到標籤紙 " + std::string(name)));
    if (const char* shape = UnusableShapeName(found->shape))
        throw AppError(Utf8ToBig5Lossy("標籤紙 " + StockName(*found) + " 是" + shape + "標籤，條碼只能印在矩形標籤上"));
    return *found;
}

std::vector<const LabelStock*> StockCatalogue::Search(std::string_view text) const {
    const QStringList words = Folded(std::string(text)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<const LabelStock*> found;
    for (const LabelStock& stock : products_) {
        const QString name = ProductKey(stock.brand, stock.part);
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return name.contains(w); }))
            found.push_back(&stock);
    }
    // A word that is a whole part number is most likely the product wanted: those lead,
    // ahead of every part that merely holds the digits.
    std::stable_partition(found.begin(), found.end(),
                          [&](const LabelStock* s) { return words.contains(Folded(s->part)); });
    return found;
}
