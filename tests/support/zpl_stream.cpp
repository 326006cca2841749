#include "support/zpl_stream.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/device_file.h"

namespace {

struct Graphic {
    int rowBytes = 0;
    std::vector<std::uint8_t> bytes;  // rows of 1-bit dots, first dot in the high bit, 1 black
};

struct State {
    std::map<std::string, Graphic> graphics;
    bool inFormat = false;
    bool inverted = false;  // ^POI
    int printWidth = -1;    // ^PW
    const Graphic* placed = nullptr;
    DeviceRaster raster;
};

using Handler = std::function<void(State&, const std::string& parameters)>;

// A count the stream gives in decimal digits.
int Count(const std::string& text, const char* what) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error(std::string("ZPL: ") + what + " is not a count: \"" + text + "\"");
    return std::stoi(text);
}

void DownloadGraphic(State& state, const std::string& parameters);
void StartFormat(State& state, const std::string& parameters);
void PlaceGraphic(State& state, const std::string& parameters);
void EndFormat(State& state, const std::string& parameters);

// A command whose parameters do not move a dot, written by the filter exactly so.
Handler Exactly(const std::string& expected) {
    return [expected](State&, const std::string& parameters) {
        if (parameters != expected) throw std::runtime_error("ZPL: unexpected parameters \"" + parameters + "\"");
    };
}

// The commands rastertolabel writes for a ZPL printer with its default options.
const std::map<std::string, Handler> kCommands = {
    {"~DG", DownloadGraphic},
    {"^XA", StartFormat},
    {"^PO", [](State& s, const std::string& p) {
         if (p != "I" && p != "N") throw std::runtime_error("ZPL: unknown orientation ^PO" + p);
         s.inverted = p == "I";
     }},
    {"^PW", [](State& s, const std::string& p) { s.printWidth = Count(p, "^PW"); }},
    {"^LH", Exactly("0,0")},
    {"^MN", Exactly("Y")},
    {"^FO", Exactly("0,0")},
    {"^XG", PlaceGraphic},
    {"^FS", Exactly("")},
    {"^ID", [](State& s, const std::string& p) {
         if (!s.graphics.erase(p)) throw std::runtime_error("ZPL: ^ID deletes no graphic: " + p);
     }},
    {"^XZ", EndFormat},
};

// ~DG data's run lengths: G to Y repeat the next hex digit 1 to 19 times, g to z 20 to
// 400 times, and counts add up.
int RepeatCount(char c) {
    if (c >= 'G' && c <= 'Y') return c - 'F';
    if (c >= 'g' && c <= 'z') return (c - 'f') * 20;
    return 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits with ZPL's compression: a run length before a digit; ',' fills the rest of a
// row with 0, '!' with 1; ':' repeats the row before.
std::vector<std::uint8_t> Decompress(const std::string& data, int rowBytes) {
    const std::size_t rowDigits = static_cast<std::size_t>(rowBytes) * 2;
    std::vector<std::uint8_t> bytes;
    std::string row, previous;
    int count = 0;
    const auto endRow = [&](char fill) {
        row.append(rowDigits - row.size(), fill);
        for (std::size_t i = 0; i < rowDigits; i += 2)
            bytes.push_back(static_cast<std::uint8_t>(HexValue(row[i]) * 16 + HexValue(row[i + 1])));
        previous = row;
        row.clear();
    };
    for (const char c : data) {
        if (c == '\n' || c == '\r') continue;
        if (const int n = RepeatCount(c)) {
            count += n;
            continue;
        }
        if (HexValue(c) >= 0) {
            row.append(static_cast<std::size_t>(count ? count : 1), c);
            count = 0;
            if (row.size() > rowDigits) throw std::runtime_error("ZPL: a graphic row runs past its width");
            if (row.size() == rowDigits) endRow('0');
            continue;
        }
        if (count) throw std::runtime_error(std::string("ZPL: a run length before '") + c + "'");
        if (c == ',') {
            endRow('0');
        } else if (c == '!') {
            endRow('F');
        } else if (c == ':' && row.empty() && !previous.empty()) {
            row = previous;
            endRow('0');
        } else {
            throw std::runtime_error(std::string("ZPL: unexpected character '") + c + "' in graphic data");
        }
    }
    if (!row.empty() || count) throw std::runtime_error("ZPL: graphic data ends inside a row");
    return bytes;
}

void DownloadGraphic(State& state, const std::string& parameters) {
    std::istringstream in(parameters);
    std::string name, total, rowBytes;
    std::getline(in, name, ',');
    std::getline(in, total, ',');
    std::getline(in, rowBytes, ',');
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Graphic graphic;
    graphic.rowBytes = Count(rowBytes, "~DG's row width");
    if (graphic.rowBytes <= 0) throw std::runtime_error("ZPL: ~DG row width " + rowBytes);
    graphic.bytes = Decompress(data, graphic.rowBytes);
    if (graphic.bytes.size() != static_cast<std::size_t>(Count(total, "~DG's size")))
        throw std::runtime_error("ZPL: ~DG " + name + " states " + total + " bytes and holds " +
                                 std::to_string(graphic.bytes.size()));
    state.graphics[name] = std::move(graphic);
}

void StartFormat(State& state, const std::string& parameters) {
    Exactly("")(state, parameters);
    if (state.inFormat) throw std::runtime_error("ZPL: ^XA inside a format");
    state.inFormat = true;
    state.inverted = false;
    state.printWidth = -1;
}

void PlaceGraphic(State& state, const std::string& parameters) {
    const std::size_t comma = parameters.find(',');
    const auto found = state.graphics.find(parameters.substr(0, comma));
    if (found == state.graphics.end() || parameters.substr(comma) != ",1,1")
        throw std::runtime_error("ZPL: ^XG" + parameters + " recalls no graphic at full size");
    if (!state.inFormat || state.placed) throw std::runtime_error("ZPL: ^XG out of place");
    state.placed = &found->second;
}

void EndFormat(State& state, const std::string& parameters) {
    Exactly("")(state, parameters);
    if (!state.inFormat) throw std::runtime_error("ZPL: ^XZ without ^XA");
    state.inFormat = false;
    if (!state.placed) return;
    if (state.printWidth <= 0) throw std::runtime_error("ZPL: a label printed without ^PW");
    const Graphic& graphic = *state.placed;
    const int rows = static_cast<int>(graphic.bytes.size()) / graphic.rowBytes;
    QImage page(state.printWidth, rows, QImage::Format_Grayscale8);
    page.fill(255);
    // Dots past the print width are not printed.
    const int across = std::min(state.printWidth, graphic.rowBytes * 8);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = graphic.bytes.data() + static_cast<std::size_t>(y) * graphic.rowBytes;
        uchar* gray = page.scanLine(y);
        for (int x = 0; x < across; ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1) gray[x] = 0;
    }
    state.raster.pages.push_back(state.inverted ? page.mirrored(true, true) : page);
    state.placed = nullptr;
}

}  // namespace

DeviceRaster ReadZplStream(const std::string& path, int dpi) {
    const std::string stream = ReadDeviceFile(path, "ZPL");
    State state;
    state.raster.dpiAcross = state.raster.dpiDown = dpi;
    std::size_t at = stream.find_first_of("^~");
    if (stream.find_first_not_of("\r\n") < at) throw std::runtime_error("ZPL: the stream starts with no command");
    while (at != std::string::npos) {
        const std::size_t next = stream.find_first_of("^~", at + 1);
        const std::string command = stream.substr(at, 3);
        std::string parameters = stream.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3);
        if (command != "~DG")
            while (!parameters.empty() && (parameters.back() == '\n' || parameters.back() == '\r')) parameters.pop_back();
        const auto handler = kCommands.find(command);
        if (handler == kCommands.end()) throw std::runtime_error("ZPL: unexpected command " + command);
        handler->second(state, parameters);
        at = next;
    }
    if (state.inFormat) throw std::runtime_error("ZPL: the stream ends inside a format");
    return state.raster;
}
