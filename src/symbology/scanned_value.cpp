#include "symbology/scanned_value.h"

#include "symbology/byte_text.h"
#include "symbology/code39.h"

ScannedValue ScanValue(std::string_view value, std::string_view symbols, Edition edition, CheckCharacter check) {
    std::string_view inner = symbols.size() >= 2 ? symbols.substr(1, symbols.size() - 2) : std::string_view();
    if (check == CheckCharacter::Modulo43 && !inner.empty()) inner.remove_suffix(1);
    ScannedValue scanned;
    if (edition == Edition::FullAscii) {
        scanned.shown = Trim(value);
        scanned.carried = inner == scanned.shown ? std::string(inner) : DeCode39(inner);
    } else {
        scanned.shown = UpperCase(value);
        scanned.carried = inner;
    }
    return scanned;
}
