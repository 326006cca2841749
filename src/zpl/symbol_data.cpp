#include "zpl/symbol_data.h"

#include <algorithm>

#include "symbology/code39.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr char kStartStop = '*';

}  // namespace

std::string_view SymbolData(std::string_view symbols) {
    if (symbols.size() < 2 || symbols.front() != kStartStop || symbols.back() != kStartStop)
        throw AppError(Big5("條碼字串不完整"));
    const std::string_view data = symbols.substr(1, symbols.size() - 2);
    if (!std::all_of(data.begin(), data.end(), [](char c) { return IsSymbolCharacter(c) && c != kStartStop; }))
        throw AppError(Big5("條碼字串含有非 Code 39 字元"));
    return data;
}
