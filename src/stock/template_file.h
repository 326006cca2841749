#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "stock/label_stock.h"

// A named paper size of the template database (paper-sizes.xml).
struct PaperSize {
    std::string id;
    Micrometres width = 0, height = 0;
};

// What one template file holds, as written: products of a named paper carry its id and no
// size yet, and an equivalent carries only its names and the part it copies.
struct TemplateFile {
    std::vector<LabelStock> products;
    std::vector<PaperSize> papers;
    std::vector<std::string> warnings;  // Big5: a product or paper left out, and why
};

// Reads a file of product templates, of paper sizes, or of the database's categories or
// vendors (which hold nothing used here). A product with a missing or unreadable value
// is left out with a warning. Throws AppError (Big5) for a file that cannot be read, is
// not well-formed XML or is none of those kinds.
TemplateFile ReadTemplateFile(const std::string& path);

// The same for a file's bytes already read; path only names it in warnings and errors.
TemplateFile ReadTemplateText(std::string_view bytes, const std::string& path);
