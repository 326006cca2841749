#pragma once
#include <optional>
#include <string>

// The kinds of spreadsheet a list is read from, told by the file's extension in any letter
// case; the standard library only, so that the program's front tells them before Qt loads.
enum class SheetKind { Csv, Tsv, Xlsx };
std::optional<SheetKind> SpreadsheetKind(const std::string& path);
