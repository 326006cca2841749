#include "zpl/tspl_commands.h"

#include <charconv>


namespace {

// Every command ends with CR LF. The bars are the printer's standard Code 39 ("39S": the
// full ASCII edition's pairs arrive already expanded), no check character of the printer's
// and no line of text of its own; a caption is a bitmap written over the image (mode 0).
constexpr const char* kEnd = "\r\n";
constexpr const char* kCode39 = "\"39S\"";
constexpr const char* kNoText = "0";
constexpr const char* kUpright = "0";
constexpr const char* kTurned = "90";  // clockwise about the field's corner
constexpr const char* kOverwrite = "0";
constexpr const char* kContinuous = "GAP 0,0";

void Number(std::string& out, long long n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void Setup(std::string& out, const PrinterSetup& setup) {
    out += "SIZE ";
    out += setup.width;
    out += ',';
    out += setup.length;
    out += kEnd;
    if (setup.gapDots > 0) {
        out += "GAP ";
        out += setup.gap;
        out += ",0";
        out += setup.gap.substr(setup.gap.find(' '));  // the same unit
    } else {
        out += kContinuous;
    }
    out += kEnd;
    out += "DIRECTION 0";
    out += kEnd;
    out += "REFERENCE ";
    Number(out, setup.home.x());
    out += ',';
    Number(out, setup.home.y());
    out += kEnd;
}

void Clear(std::string& out) {
    out += "CLS";
    out += kEnd;
}

void Barcode(std::string& out, QPoint at, int height, bool turned, int narrow, std::string_view data) {
    // Turned a quarter clockwise about the corner named, the bars lie in the dots to its left.
    const int x = turned ? at.x() + height : at.x();
    out += "BARCODE ";
    Number(out, x);
    out += ',';
    Number(out, at.y());
    out += ',';
    out += kCode39;
    out += ',';
    Number(out, height);
    out += ',';
    out += kNoText;
    out += ',';
    out += turned ? kTurned : kUpright;
    out += ',';
    Number(out, narrow);
    out += ',';
    Number(out, 3 * narrow);
    out += ",\"";
    out += data;
    out += '"';
    out += kEnd;
}

void BitmapHead(std::string& out, QPoint at, int rowBytes, int rows) {
    out += "BITMAP ";
    Number(out, at.x());
    out += ',';
    Number(out, at.y());
    out += ',';
    Number(out, rowBytes);
    out += ',';
    Number(out, rows);
    out += ',';
    out += kOverwrite;
    out += ',';
}

void BitmapEnd(std::string& out) { out += kEnd; }

void Print(std::string& out, int copies) {
    out += "PRINT 1,";
    Number(out, copies);
    out += kEnd;
}

}  // namespace

const LanguageCommands kTsplCommands = {Setup, Clear, Barcode, BitmapHead, BitmapEnd, Print};
