#include "spreadsheet/sheet_kind.h"

#include <string_view>

#include "text/ascii_case.h"

namespace {

struct KindName {
    std::string_view extension;
    SheetKind kind;
};

constexpr KindName kKinds[] = {{".csv", SheetKind::Csv}, {".tsv", SheetKind::Tsv}, {".xlsx", SheetKind::Xlsx}};

}  // namespace

std::optional<SheetKind> SpreadsheetKind(const std::string& path) {
    for (const KindName& k : kKinds)
        if (EndsInAnyCase(path, k.extension)) return k.kind;
    return std::nullopt;
}
