#pragma once
#include <string_view>

// The symbol characters between start and stop, as a label printer's own Code 39 takes
// them: only Code 39's 43, none of which any printer language takes as a command or as the
// end of its data, so that no entry can give the printer one. Throws AppError for a symbol
// string that is not whole or holds anything else.
std::string_view SymbolData(std::string_view symbols);
