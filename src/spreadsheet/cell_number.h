#pragma once
#include <string>
#include <string_view>

// How a number format shows a number: the general format, or at least so many whole digits
// (zeros before, as part numbers are kept: "00000") with a fixed count of decimals ("0.00").
struct NumberLook {
    int wholeDigits = 1;
    int decimals = -1;  // -1: the general format
    bool operator==(const NumberLook&) const = default;
};

// The look of a format code: only zeros, optionally a point and more zeros, are fixed
// looks; any other code (dates, percentages, currencies) is shown in the general format.
NumberLook NumberLookOf(std::string_view formatCode);
// The look of one of the formats every workbook has without naming it (numFmtId).
NumberLook BuiltInNumberLook(int id);

// A number cell's stored text as a spreadsheet shows it. In the general format a whole
// number has no ".0" and others keep the 15 significant digits a spreadsheet keeps
// ("1234.5599999999999" is 1234.56), a large or small one as 1.5E+20. Text that is no
// number is shown as it stands.
std::string NumberAsShown(std::string_view stored, NumberLook look = {});
