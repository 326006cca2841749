#pragma once
#include <ostream>
#include <string>

#include "commandline/labels_exit.h"

// varrick-labels --list-stock: the label stock matching text, one product a line on out
// (UTF-8), with the template files' warnings on err. Throws NothingListed when nothing
// matches, naming where the templates are looked for when there are none at all.
void ListStock(const std::string& text, std::ostream& out, std::ostream& err);
