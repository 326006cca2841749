#include "support/tspl_interpreter.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/interpreter_code39.h"
#include "support/label_dots.h"

namespace {

struct TsplState {
    int dpi = 0;
    InterpretedJob job;
    std::optional<LabelDots> buffer;  // from the first SIZE
    bool turned = false;              // DIRECTION 1
    bool mirrored = false;            // DIRECTION n,1
    int referenceX = 0, referenceY = 0;
};

using Parameters = std::vector<std::string>;
using TsplHandler = std::function<void(TsplState&, const Parameters&)>;

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("TSPL2: " + what); }

void ExpectCount(const Parameters& p, std::size_t least, std::size_t most, const char* command) {
    if (p.size() < least || p.size() > most)
        Refuse(std::string(command) + " takes " + std::to_string(least) + (least == most ? "" : " to " + std::to_string(most)) +
               " parameters, given " + std::to_string(p.size()));
}

// A whole number of dots or of anything else counted.
int Whole(const std::string& text, const char* what) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        Refuse(std::string(what) + " is not a whole number: \"" + text + "\"");
    return std::stoi(text);
}

// A length as SIZE, GAP and BLINE take it: inches by default, "mm" or "dot" after the
// number (with or without a space), in dots to the nearest.
int LengthDots(const std::string& text, int dpi, const char* what) {
    const std::size_t numberEnd = text.find_first_not_of("0123456789.");
    const std::string number = text.substr(0, numberEnd);
    std::string unit = numberEnd == std::string::npos ? "" : text.substr(numberEnd);
    if (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
    if (number.empty() || number.front() == '.' || number.find('.') != number.rfind('.') || number.size() > 9)
        Refuse(std::string(what) + " is not a length: \"" + text + "\"");
    const double value = std::stod(number);
    if (unit == "dot") {
        if (number.find('.') != std::string::npos) Refuse(std::string(what) + " in part of a dot: \"" + text + "\"");
        return static_cast<int>(value);
    }
    if (unit == "mm") return static_cast<int>(std::lround(value * dpi / 25.4));
    if (unit.empty()) return static_cast<int>(std::lround(value * dpi));
    Refuse(std::string(what) + " in an unknown unit: \"" + text + "\"");
}

// A parameter in double quotes, without them.
std::string Quoted(const std::string& text, const char* what) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        Refuse(std::string(what) + " is not in double quotes: " + text);
    return text.substr(1, text.size() - 2);
}

LabelDots& Buffer(TsplState& state, const char* command) {
    if (!state.buffer) Refuse(std::string(command) + " before SIZE");
    return *state.buffer;
}

void Size(TsplState& state, const Parameters& p) {
    ExpectCount(p, 2, 2, "SIZE");
    state.job.widthDots = LengthDots(p[0], state.dpi, "SIZE's width");
    state.job.lengthDots = LengthDots(p[1], state.dpi, "SIZE's length");
    state.buffer.emplace(state.job.widthDots, state.job.lengthDots, "TSPL2");
}

// GAP and BLINE: the gap or mark's height, and its offset, which moves no dot.
void Gap(TsplState& state, const Parameters& p, bool blackMark, const char* command) {
    ExpectCount(p, 2, 2, command);
    state.job.gapDots = LengthDots(p[0], state.dpi, command);
    LengthDots(p[1], state.dpi, command);
    state.job.blackMark = blackMark && state.job.gapDots > 0;
}

void Direction(TsplState& state, const Parameters& p) {
    ExpectCount(p, 1, 2, "DIRECTION");
    if (p[0] != "0" && p[0] != "1") Refuse("DIRECTION " + p[0]);
    if (p.size() == 2 && p[1] != "0" && p[1] != "1") Refuse("DIRECTION's mirror " + p[1]);
    state.turned = p[0] == "1";
    state.mirrored = p.size() == 2 && p[1] == "1";
}

void Reference(TsplState& state, const Parameters& p) {
    ExpectCount(p, 2, 2, "REFERENCE");
    state.referenceX = Whole(p[0], "REFERENCE's x");
    state.referenceY = Whole(p[1], "REFERENCE's y");
}

void Cls(TsplState& state, const Parameters& p) {
    ExpectCount(p, 0, 0, "CLS");
    Buffer(state, "CLS").Clear();
}

// BARCODE x,y,"type",height,human readable,rotation,narrow,wide[,alignment],"content"
void Barcode(TsplState& state, const Parameters& p) {
    ExpectCount(p, 9, 10, "BARCODE");
    const std::string type = Quoted(p[2], "BARCODE's type");
    if (type != "39S" && type != "39C") Refuse("BARCODE type \"" + type + "\" is not read here");
    if (p[4] != "0") Refuse("BARCODE with human readable " + p[4] + ": the printer's font is not drawn here");
    const int rotation = Whole(p[5], "BARCODE's rotation");
    if (rotation % 90 || rotation > 270) Refuse("BARCODE rotation " + p[5]);
    if (p.size() == 10 && p[8] != "0") Refuse("BARCODE alignment " + p[8]);
    const int narrow = Whole(p[6], "BARCODE's narrow");
    const int wide = Whole(p[7], "BARCODE's wide");
    if (narrow <= 0 || wide <= narrow) Refuse("BARCODE narrow " + p[6] + " and wide " + p[7]);
    const std::string content = Quoted(p.back(), "BARCODE's content");
    if (content.empty()) Refuse("BARCODE with no content");
    // TSPL2's "39C" is full ASCII, where these four begin a pair: not read here.
    if (type == "39C" && content.find_first_of("$/+%") != std::string::npos)
        Refuse("BARCODE \"39C\" \"" + content + "\": $ / + % as full ASCII are not read here");
    std::vector<int> runs;
    try {
        runs = InterpreterCode39Runs(content, type == "39C", narrow, wide);
    } catch (const std::runtime_error& e) {
        Refuse(std::string("BARCODE \"") + content + "\": " + e.what());
    }
    Buffer(state, "BARCODE")
        .DrawBars(state.referenceX + Whole(p[0], "BARCODE's x"), state.referenceY + Whole(p[1], "BARCODE's y"), runs,
                  Whole(p[3], "BARCODE's height"), rotation / 90);
}

void Print(TsplState& state, const Parameters& p) {
    ExpectCount(p, 1, 2, "PRINT");
    const int sets = Whole(p[0], "PRINT's sets");
    const int copies = p.size() == 2 ? Whole(p[1], "PRINT's copies") : 1;
    if (sets < 1 || copies < 1) Refuse("PRINT of no labels");
    QImage dots = Buffer(state, "PRINT").Image().copy();
    if (state.turned) dots = dots.mirrored(true, true);
    if (state.mirrored) dots = dots.mirrored(true, false);
    state.job.labels.push_back({dots, sets * copies});
}

// Commands that set up the printer without moving a dot.
TsplHandler SetsUp(const char* command, std::size_t parameters) {
    return [command, parameters](TsplState&, const Parameters& p) { ExpectCount(p, parameters, parameters, command); };
}

TsplHandler Switch(const char* command, std::vector<std::string> values) {
    return [command, values](TsplState&, const Parameters& p) {
        ExpectCount(p, 1, 1, command);
        for (const std::string& value : values)
            if (p[0] == value) return;
        Refuse(std::string(command) + " " + p[0]);
    };
}

const std::map<std::string, TsplHandler> kTsplCommands = {
    {"SIZE", Size},
    {"GAP", [](TsplState& s, const Parameters& p) { Gap(s, p, false, "GAP"); }},
    {"BLINE", [](TsplState& s, const Parameters& p) { Gap(s, p, true, "BLINE"); }},
    {"DIRECTION", Direction},
    {"REFERENCE", Reference},
    {"CLS", Cls},
    {"BARCODE", Barcode},
    {"PRINT", Print},
    {"SPEED", SetsUp("SPEED", 1)},
    {"DENSITY", SetsUp("DENSITY", 1)},
    {"CODEPAGE", SetsUp("CODEPAGE", 1)},
    {"SET TEAR", Switch("SET TEAR", {"ON", "OFF"})},
    {"SET PEEL", Switch("SET PEEL", {"ON", "OFF"})},
    {"SET CUTTER", Switch("SET CUTTER", {"OFF", "BATCH"})},
};

// Parameters are separated by commas, spaces around them ignored; a comma inside double
// quotes is the content's.
Parameters SplitParameters(std::string_view text) {
    Parameters p;
    if (text.find_first_not_of(' ') == std::string_view::npos) return p;
    std::string current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            p.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted) Refuse("an unclosed double quote in \"" + std::string(text) + "\"");
    p.push_back(current);
    for (std::string& one : p) {
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
    }
    return p;
}

// The command's name: its first word, or its first two for SET.
std::pair<std::string, std::string_view> SplitName(std::string_view line) {
    std::size_t end = line.find(' ');
    if (line.substr(0, end) == "SET" && end != std::string_view::npos) end = line.find(' ', end + 1);
    if (end == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, end)), line.substr(end + 1)};
}

// BITMAP x,y,width in bytes,height,mode,data: width x height bytes of data follow the
// fifth comma, then CR LF. Bits of 0 print black. Returns where the next command starts.
std::size_t Bitmap(TsplState& state, std::string_view stream, std::size_t at) {
    std::size_t dataAt = at;
    for (int commas = 0; commas < 5; ++commas) {
        dataAt = stream.find(',', dataAt);
        if (dataAt == std::string_view::npos) Refuse("BITMAP without its five parameters");
        ++dataAt;
    }
    const Parameters p = SplitParameters(stream.substr(at, dataAt - 1 - at));
    const int bytesPerRow = Whole(p[2], "BITMAP's width");
    const int rows = Whole(p[3], "BITMAP's height");
    const std::map<std::string, LabelDots::Combine> modes = {
        {"0", LabelDots::Combine::Overwrite}, {"1", LabelDots::Combine::Or}, {"2", LabelDots::Combine::Xor}};
    const auto mode = modes.find(p[4]);
    if (mode == modes.end()) Refuse("BITMAP mode " + p[4]);
    const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
    if (stream.size() - dataAt < size + 2) Refuse("BITMAP's data ends early");
    if (stream.substr(dataAt + size, 2) != "\r\n") Refuse("BITMAP's data is not followed by CR LF");
    Buffer(state, "BITMAP")
        .PutBitmap(state.referenceX + Whole(p[0], "BITMAP's x"), state.referenceY + Whole(p[1], "BITMAP's y"),
                   bytesPerRow, rows, stream.substr(dataAt, size), 0, mode->second);
    return dataAt + size + 2;
}

}  // namespace

InterpretedJob InterpretTspl(std::string_view stream, int dpi) {
    if (dpi <= 0) Refuse("no printer of " + std::to_string(dpi) + " dpi");
    TsplState state;
    state.dpi = dpi;
    std::size_t at = 0;
    while (at < stream.size()) {
        if (stream.substr(at, 7) == "BITMAP ") {
            at = Bitmap(state, stream, at + 7);
            continue;
        }
        const std::size_t end = stream.find('\n', at);
        if (end == std::string_view::npos || end == at || stream[end - 1] != '\r')
            Refuse("a command not ended by CR LF: \"" + std::string(stream.substr(at, std::min<std::size_t>(40, end - at))) +
                   "\"");
        const std::string_view line = stream.substr(at, end - 1 - at);
        const auto [name, parameters] = SplitName(line);
        const auto handler = kTsplCommands.find(name);
        if (handler == kTsplCommands.end()) Refuse("unknown command \"" + std::string(line) + "\"");
        handler->second(state, SplitParameters(parameters));
        at = end + 1;
    }
    return state.job;
}
