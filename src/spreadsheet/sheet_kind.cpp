#include "spreadsheet/sheet_kind.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

struct KindName {
    std::string_view extension;
    SheetKind kind;
};

constexpr KindName kKinds[] = {{".csv", SheetKind::Csv}, {".tsv", SheetKind::Tsv}, {".xlsx", SheetKind::Xlsx}};

bool EndsInAnyCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<SheetKind> SpreadsheetKind(const std::string& path) {
    for (const KindName& k : kKinds)
        if (EndsInAnyCase(path, k.extension)) return k.kind;
    return std::nullopt;
}
