#pragma once
#include <string>
#include <string_view>

// A number cell's stored text as a spreadsheet shows it in its general format: a whole
// number without ".0", others to the 15 significant digits a spreadsheet keeps
// ("1234.5599999999999" is 1234.56), a large or small one as 1.5E+20. Text that is no
// number is shown as it stands.
std::string NumberAsShown(std::string_view stored);
