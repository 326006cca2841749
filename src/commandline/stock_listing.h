#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

// Nothing to list, said in UTF-8 with the text as typed and the folder as named.
struct NothingListed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// varrick-labels --list-stock: the label stock matching text, one product a line on out
// (UTF-8), with the template files' warnings on err. Throws NothingListed when nothing
// matches, naming where the templates are looked for when there are none at all.
void ListStock(const std::string& text, std::ostream& out, std::ostream& err);
