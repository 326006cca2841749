#pragma once
#include <string>
#include <string_view>

#include "symbology/code39.h"
#include "symbology/edition.h"

// What a label's bars must carry to pass: the value as its caption shows it, and what a
// scanner makes of the symbol string. The label carries its value when the two are equal.
struct ScannedValue {
    std::string shown;    // full ASCII: the value trimmed for encoding; basic: upper-cased
    std::string carried;  // what the symbol characters, start and stop left out, read as
    bool CarriesValue() const { return carried == shown; }
};

// symbols as EncodeValue made it from value. Full ASCII drops what it cannot encode, so the
// bars need not carry the value shown; and since $ % / + also stand for themselves, a
// scanner reading every symbol as itself may get the value where one reading the pairs as
// full ASCII would not: either reading will do.
// With a check character, the bars carry the value and then that character.
ScannedValue ScanValue(std::string_view value, std::string_view symbols, Edition edition,
                       CheckCharacter check = CheckCharacter::None);
