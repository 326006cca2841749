#pragma once
#include <ostream>
#include <string>

// varrick-labels --list-stock: the label stock matching text, one product a line on out
// (UTF-8), with the template files' warnings on err. Throws AppError (Big5) when nothing
// matches, naming where the templates are looked for when there are none at all.
void ListStock(const std::string& text, std::ostream& out, std::ostream& err);
