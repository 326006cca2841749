#include "support/epl_interpreter.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/interpreter_code39.h"
#include "support/label_dots.h"

namespace {

struct EplState {
    InterpretedJob job;
    std::optional<LabelDots> buffer;  // once q and Q have sized it
    bool fromBottom = false;          // ZB
    int referenceX = 0, referenceY = 0;
};

using Parameters = std::vector<std::string>;
using EplHandler = std::function<void(EplState&, const Parameters&)>;

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("EPL2: " + what); }

void ExpectCount(const Parameters& p, std::size_t least, std::size_t most, const char* command) {
    if (p.size() < least || p.size() > most)
        Refuse(std::string(command) + " takes " + std::to_string(least) +
               (least == most ? "" : " to " + std::to_string(most)) + " parameters, given " + std::to_string(p.size()));
}

int Whole(const std::string& text, const char* what) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        Refuse(std::string(what) + " is not a whole number: \"" + text + "\"");
    return std::stoi(text);
}

LabelDots& Buffer(EplState& state, const char* command) {
    if (!state.buffer) Refuse(std::string(command) + " before q and Q size the label");
    return *state.buffer;
}

// q and Q size the image buffer, and so clear it.
void Resize(EplState& state) {
    if (state.job.widthDots > 0 && state.job.lengthDots > 0)
        state.buffer.emplace(state.job.widthDots, state.job.lengthDots, "EPL2");
}

void Width(EplState& state, const Parameters& p) {
    ExpectCount(p, 1, 1, "q");
    state.job.widthDots = Whole(p[0], "q's width");
    Resize(state);
}

// Q length,gap[,offset]: the gap "B" and a height for a black line, 0 for continuous media.
void Form(EplState& state, const Parameters& p) {
    ExpectCount(p, 2, 3, "Q");
    state.job.lengthDots = Whole(p[0], "Q's length");
    const bool blackLine = !p[1].empty() && p[1].front() == 'B';
    state.job.gapDots = Whole(blackLine ? p[1].substr(1) : p[1], "Q's gap");
    state.job.blackMark = blackLine && state.job.gapDots > 0;
    if (p.size() == 3) {
        const std::string& offset = p[2];
        Whole(!offset.empty() && (offset.front() == '+' || offset.front() == '-') ? offset.substr(1) : offset,
              "Q's offset");
    }
    Resize(state);
}

void Reference(EplState& state, const Parameters& p) {
    ExpectCount(p, 2, 2, "R");
    state.referenceX = Whole(p[0], "R's x");
    state.referenceY = Whole(p[1], "R's y");
}

// The data of a B command, in double quotes; a backslash takes the next character as it is.
std::string QuotedData(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') Refuse("B's data is not in double quotes: " + text);
    std::string data;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\') {
            if (i + 2 >= text.size()) Refuse("B's data ends in a backslash");
            ++i;
        } else if (text[i] == '"') {
            Refuse("a bare double quote inside B's data");
        }
        data += text[i];
    }
    return data;
}

// B x,y,rotation,type,narrow,wide,height,human readable,"data"
void Barcode(EplState& state, const Parameters& p) {
    ExpectCount(p, 9, 9, "B");
    const int rotation = Whole(p[2], "B's rotation");
    if (rotation > 3) Refuse("B rotation " + p[2]);
    if (p[3] != "3" && p[3] != "3C") Refuse("B type " + p[3] + " is not read here");
    const int narrow = Whole(p[4], "B's narrow");
    const int wide = Whole(p[5], "B's wide");
    if (narrow <= 0 || wide <= narrow) Refuse("B narrow " + p[4] + " and wide " + p[5]);
    if (p[7] != "N") Refuse("B with human readable " + p[7] + ": the printer's font is not drawn here");
    const std::string data = QuotedData(p[8]);
    if (data.empty()) Refuse("B with no data");
    std::vector<int> runs;
    try {
        runs = InterpreterCode39Runs(data, p[3] == "3C", narrow, wide);
    } catch (const std::runtime_error& e) {
        Refuse("B \"" + data + "\": " + e.what());
    }
    Buffer(state, "B").DrawBars(state.referenceX + Whole(p[0], "B's x"), state.referenceY + Whole(p[1], "B's y"), runs,
                                Whole(p[6], "B's height"), rotation);
}

void Print(EplState& state, const Parameters& p) {
    ExpectCount(p, 1, 2, "P");
    const int sets = Whole(p[0], "P's sets");
    const int copies = p.size() == 2 ? Whole(p[1], "P's copies") : 1;
    if (sets < 1 || copies < 1) Refuse("P of no labels");
    QImage dots = Buffer(state, "P").Image().copy();
    if (state.fromBottom) dots = dots.mirrored(true, true);
    state.job.labels.push_back({dots, sets * copies});
}

EplHandler SetsUp(const char* command, std::size_t least, std::size_t most) {
    return [=](EplState&, const Parameters& p) { ExpectCount(p, least, most, command); };
}

// Named by one letter, or by two where the second is part of the name (ZT, ZB, JF, JB).
const std::map<std::string, EplHandler> kEplCommands = {
    {"N", [](EplState& s, const Parameters& p) {
         ExpectCount(p, 0, 0, "N");
         if (s.buffer) s.buffer->Clear();
     }},
    {"q", Width},
    {"Q", Form},
    {"R", Reference},
    {"B", Barcode},
    {"P", Print},
    {"ZT", [](EplState& s, const Parameters& p) { ExpectCount(p, 0, 0, "ZT"), s.fromBottom = false; }},
    {"ZB", [](EplState& s, const Parameters& p) { ExpectCount(p, 0, 0, "ZB"), s.fromBottom = true; }},
    {"I", SetsUp("I", 1, 3)},
    {"S", SetsUp("S", 1, 1)},
    {"D", SetsUp("D", 1, 1)},
    {"JF", SetsUp("JF", 0, 0)},
    {"JB", SetsUp("JB", 0, 0)},
    {"O", SetsUp("O", 0, 0)},
};

Parameters SplitParameters(std::string_view text) {
    Parameters p;
    if (text.empty()) return p;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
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
    return p;
}

// GWx,y,bytes a row,rows,data: the data follows the fourth parameter after a comma or a
// line end (the guide prints the syntax both ways, printers take either), rows of that many
// bytes, bits of 0 black; a line end after it is optional. Returns where the next line starts.
std::size_t GraphicWrite(EplState& state, std::string_view stream, std::size_t at) {
    std::size_t parametersEnd = at;
    for (int commas = 0; commas < 3; ++commas) {
        parametersEnd = stream.find(',', parametersEnd);
        if (parametersEnd == std::string_view::npos) Refuse("GW without its four parameters");
        ++parametersEnd;
    }
    parametersEnd = stream.find_first_not_of("0123456789", parametersEnd);
    if (parametersEnd == std::string_view::npos) Refuse("GW without its data");
    std::size_t dataAt = parametersEnd + 1;
    if (stream[parametersEnd] == '\r') {
        while (dataAt < stream.size() && stream[dataAt] == '\r') ++dataAt;
        if (dataAt == stream.size() || stream[dataAt] != '\n') Refuse("GW's parameters end in CR without LF");
        ++dataAt;
    } else if (stream[parametersEnd] != ',' && stream[parametersEnd] != '\n') {
        Refuse("GW's length is not a whole number followed by a comma or a line end");
    }
    const Parameters p = SplitParameters(stream.substr(at, parametersEnd - at));
    const int bytesPerRow = Whole(p[2], "GW's width");
    const int rows = Whole(p[3], "GW's length");
    const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
    if (stream.size() - dataAt < size) Refuse("GW's data ends early");
    Buffer(state, "GW").PutBitmap(state.referenceX + Whole(p[0], "GW's x"), state.referenceY + Whole(p[1], "GW's y"),
                                  bytesPerRow, rows, stream.substr(dataAt, size), 0, LabelDots::Combine::Overwrite);
    std::size_t next = dataAt + size;
    if (stream.substr(next, 2) == "\r\n") return next + 2;
    if (stream.substr(next, 1) == "\n") return next + 1;
    return next;
}

}  // namespace

InterpretedJob InterpretEpl(std::string_view stream, int dpi) {
    if (dpi <= 0) Refuse("no printer of " + std::to_string(dpi) + " dpi");
    EplState state;
    std::size_t at = 0;
    while (at < stream.size()) {
        if (stream.substr(at, 2) == "GW") {
            at = GraphicWrite(state, stream, at + 2);
            continue;
        }
        const std::size_t end = stream.find('\n', at);
        if (end == std::string_view::npos)
            Refuse("a line not ended by LF: \"" + std::string(stream.substr(at, 40)) + "\"");
        std::string_view line = stream.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (line.empty()) continue;
        auto handler = kEplCommands.find(std::string(line.substr(0, 2)));
        std::size_t nameSize = 2;
        if (handler == kEplCommands.end() || line.size() < 2) {
            handler = kEplCommands.find(std::string(line.substr(0, 1)));
            nameSize = 1;
        }
        if (handler == kEplCommands.end()) Refuse("unknown command \"" + std::string(line.substr(0, 40)) + "\"");
        handler->second(state, SplitParameters(line.substr(nameSize)));
    }
    return state.job;
}
