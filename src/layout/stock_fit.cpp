#include "layout/stock_fit.h"

#include <string>

#include "symbology/byte_text.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

std::string LabelSize(const LabelStock& stock) {
    return Utf8ToBig5Lossy(StockName(stock)) + Big5(" 的標籤（") + FormatMillimetres(stock.width) + " x " +
           FormatMillimetres(stock.height) + Big5(" mm）");
}

std::string Entry(std::string_view place, std::string_view value) {
    return std::string(place) + Big5("資料 ") + Trim(value);
}

}  // namespace

void ThrowBarsTooWide(std::string_view place, std::string_view value, const LabelStock& stock, Micrometres needed,
                      int narrowThatFits, int charactersThatFit) {
    std::string text = Entry(place, value) + Big5(" 的條碼連同靜區寬 ") + FormatMillimetres(needed) +
                       Big5(" mm，放不進 ") + LabelSize(stock);
    if (narrowThatFits > 0)
        text += Big5("；細線寬度 ") + std::to_string(narrowThatFits) + Big5(" 放得下");
    if (charactersThatFit > 0)
        text += Big5("；這個寬度最多放得下 ") + std::to_string(charactersThatFit) + Big5(" 個字元");
    else if (narrowThatFits == 0)
        text += Big5("；標籤太小，放不下條碼");
    throw AppError(text);
}

void ThrowCaptionTooWide(std::string_view place, std::string_view value, const LabelStock& stock,
                         Micrometres needed) {
    throw AppError(Entry(place, value) + Big5(" 的說明文字寬 ") + FormatMillimetres(needed) + Big5(" mm，放不進 ") +
                   LabelSize(stock) + Big5("；請減少說明或標題的字元"));
}

void ThrowLabelTooTall(int barHeight, const LabelStock& stock, Micrometres needed) {
    throw AppError(Big5("條碼長度 ") + std::to_string(barHeight) + Big5(" 連同說明高 ") + FormatMillimetres(needed) +
                   Big5(" mm，放不進 ") + LabelSize(stock) + Big5("；請用較短的條碼長度，或不印說明"));
}

void ThrowLabelOffPaper(int number, const LabelStock& stock) {
    throw AppError(Utf8ToBig5Lossy(StockName(stock)) + Big5(" 的第 ") + std::to_string(number) +
                   Big5(" 張標籤不在紙張的可列印範圍內；請檢查標籤紙範本"));
}

void ThrowStartOffSheet(int start, const LabelStock& stock) {
    throw AppError(Big5("從第 ") + std::to_string(start) + Big5(" 張開始：") + Utf8ToBig5Lossy(StockName(stock)) +
                   Big5(" 每張只有 ") + std::to_string(LabelsPerSheet(stock)) + Big5(" 個標籤"));
}
