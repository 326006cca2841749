#include "zpl/epl_commands.h"

#include <charconv>

namespace {

// Every command ends with LF. The bars are Code 39 (type 3, no check character of the
// printer's) with the wide element given in dots, no line of text of the printer's (N); a
// caption is a graphic written into the image (GW).
constexpr char kEnd = '\n';
constexpr const char* kCode39 = "3";
constexpr const char* kNoText = "N";
constexpr const char* kUpright = "0";
constexpr const char* kTurned = "1";  // 90 degrees clockwise about the field's corner

void Number(std::string& out, long long n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void Pair(std::string& out, long long a, long long b) {
    Number(out, a);
    out += ',';
    Number(out, b);
}

// q and Q clear the image, so they come before N.
void Setup(std::string& out, const PrinterSetup& setup) {
    out += 'q';
    Number(out, setup.printed.width());
    out += kEnd;
    out += 'Q';
    Pair(out, setup.printed.height(), setup.gapDots);  // a gap of 0: continuous stock
    out += kEnd;
    out += 'R';
    Pair(out, setup.home.x(), setup.home.y());
    out += kEnd;
}

void Clear(std::string& out) {
    out += 'N';
    out += kEnd;
}

void Barcode(std::string& out, QPoint at, int height, bool turned, int narrow, std::string_view data) {
    // Turned a quarter clockwise about the corner named, the bars lie in the dots to its left.
    out += 'B';
    Pair(out, turned ? at.x() + height : at.x(), at.y());
    out += ',';
    out += turned ? kTurned : kUpright;
    out += ',';
    out += kCode39;
    out += ',';
    Pair(out, narrow, 3 * narrow);
    out += ',';
    Number(out, height);
    out += ',';
    out += kNoText;
    out += ",\"";
    out += data;
    out += '"';
    out += kEnd;
}

void BitmapHead(std::string& out, QPoint at, int rowBytes, int rows) {
    out += "GW";
    Pair(out, at.x(), at.y());
    out += ',';
    Pair(out, rowBytes, rows);
    out += ',';
}

void BitmapEnd(std::string& out) { out += kEnd; }

void Print(std::string& out, int copies) {
    out += "P1,";
    Number(out, copies);
    out += kEnd;
}

}  // namespace

const LanguageCommands kEplCommands = {Setup, Clear, Barcode, BitmapHead, BitmapEnd, Print};
