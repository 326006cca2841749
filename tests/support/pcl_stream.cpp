#include "support/pcl_stream.h"

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

#include "support/device_file.h"

namespace {

// PCL's page sizes (ESC & l # A), in dots at 300 dpi, with the distance from the sheet's
// left edge to the logical page's in portrait: the PCL 5 reference's logical page table.
struct PaperSize {
    int code = 0;
    int width = 0, length = 0;
    int logicalLeft = 0;
};
const PaperSize kPaperSizes[] = {
    {2, 2550, 3300, 75},   // Letter
    {26, 2480, 3508, 71},  // A4
};

struct State {
    const PaperSize* paper = nullptr;
    int dpi = 0;                   // ESC * t # R
    int rasterWidth = 0;           // ESC * r # S
    int rasterHeight = 0;          // ESC * r # T
    double cursorX = 0, cursorY = 0;  // decipoints from the logical page's left edge and top
    bool inRaster = false;
    int rasterLeft = 0, rasterTop = 0, row = 0;  // dots on the sheet
    QImage page;
    DeviceRaster raster;
};

using Handler = std::function<void(State&, double value)>;

// A setting that moves no dot, as the filter writes it.
Handler Only(double expected) {
    return [expected](State&, double value) {
        if (value != expected) throw std::runtime_error("PCL: unexpected value " + std::to_string(value));
    };
}

void SelectPaper(State& state, double value) {
    for (const PaperSize& paper : kPaperSizes)
        if (paper.code == value) state.paper = &paper;
    if (!state.paper || state.paper->code != value)
        throw std::runtime_error("PCL: unknown page size " + std::to_string(value));
}

int Dots(const State& state, int dots300) { return dots300 * state.dpi / 300; }

void StartRaster(State& state, double value) {
    if (value != 1 || !state.paper || !state.dpi || state.rasterWidth <= 0 || state.inRaster)
        throw std::runtime_error("PCL: raster graphics started out of order");
    if (state.page.isNull()) {
        state.page = QImage(Dots(state, state.paper->width), Dots(state, state.paper->length), QImage::Format_Grayscale8);
        state.page.fill(255);
    }
    state.inRaster = true;
    state.raster.dpiAcross = state.raster.dpiDown = state.dpi;
    state.rasterLeft = Dots(state, state.paper->logicalLeft) + static_cast<int>(state.cursorX * state.dpi / 720);
    state.row = state.rasterTop = static_cast<int>(state.cursorY * state.dpi / 720);
    if (state.rasterLeft + state.rasterWidth > state.page.width())
        throw std::runtime_error("PCL: the raster runs past the sheet");
}

void SkipRows(State& state, double value) {
    if (!state.inRaster) throw std::runtime_error("PCL: rows skipped outside raster graphics");
    state.row += static_cast<int>(value);
}

void EndRaster(State& state, double value) {
    if (value != 0 || !state.inRaster) throw std::runtime_error("PCL: raster graphics ended out of order");
    state.inRaster = false;
}

// Parameterised escape sequences, by their group and final character (upper case).
const std::map<std::string, Handler> kCommands = {
    {"&lD", Only(6)},  // lines per inch: text only
    {"&kH", Only(12)},  // horizontal motion index: text only
    {"&lO", Only(0)},   // portrait
    {"&lA", SelectPaper},
    {"&lP", [](State&, double) {}},  // page length in lines: text only
    {"&lE", Only(0)},   // top margin: the logical page's top is the sheet's
    {"&lX", Only(1)},   // copies
    {"&lS", Only(0)},   // simplex
    {"&lL", Only(0)},   // no perforation skip
    {"*tR", [](State& s, double v) { s.dpi = static_cast<int>(v); }},
    {"*rS", [](State& s, double v) { s.rasterWidth = static_cast<int>(v); }},
    {"*rT", [](State& s, double v) { s.rasterHeight = static_cast<int>(v); }},
    {"&aH", [](State& s, double v) { s.cursorX = v; }},
    {"&aV", [](State& s, double v) { s.cursorY = v; }},
    {"*rA", StartRaster},
    {"*bY", SkipRows},
    {"*rB", EndRaster},
};

void TransferRow(State& state, const std::string& data) {
    if (!state.inRaster) throw std::runtime_error("PCL: a raster row outside raster graphics");
    if (state.row >= state.page.height() || state.row - state.rasterTop >= state.rasterHeight)
        throw std::runtime_error("PCL: a raster row below the raster's height or the sheet");
    uchar* gray = state.page.scanLine(state.row++);
    const int dots = std::min(state.rasterWidth, static_cast<int>(data.size()) * 8);
    for (int x = 0; x < dots; ++x)
        if ((static_cast<unsigned char>(data[static_cast<std::size_t>(x / 8)]) >> (7 - x % 8)) & 1)
            gray[state.rasterLeft + x] = 0;
}

void EjectPage(State& state) {
    if (state.inRaster || state.page.isNull()) throw std::runtime_error("PCL: a form feed out of order");
    state.raster.pages.push_back(state.page);
    state.page = QImage();
}

}  // namespace

DeviceRaster ReadPclStream(const std::string& path) {
    const std::string stream = ReadDeviceFile(path, "PCL");
    State state;
    std::size_t at = 0;
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error("PCL: " + what + " at byte " + std::to_string(at));
    };
    while (at < stream.size()) {
        const char c = stream[at];
        if (c == '\f') {
            EjectPage(state);
            ++at;
            continue;
        }
        if (c != '\033' || at + 1 >= stream.size()) fail("unexpected byte");
        if (stream[at + 1] == 'E') {  // reset
            if (state.inRaster || !state.page.isNull()) fail("reset inside a page");
            DeviceRaster kept = std::move(state.raster);
            state = State();
            state.raster = std::move(kept);
            at += 2;
            continue;
        }
        // ESC, group, value, final: combined commands (lower-case finals) are not written.
        if (at + 3 >= stream.size()) fail("a cut escape sequence");
        const std::size_t valueStart = at + 3;
        std::size_t valueEnd = valueStart;
        while (valueEnd < stream.size() && (std::isdigit(static_cast<unsigned char>(stream[valueEnd])) ||
                                            stream[valueEnd] == '.' || stream[valueEnd] == '-'))
            ++valueEnd;
        if (valueEnd == valueStart || valueEnd >= stream.size()) fail("an escape sequence without a value");
        const std::string key = stream.substr(at + 1, 2) + stream[valueEnd];
        const double value = std::stod(stream.substr(valueStart, valueEnd - valueStart));
        at = valueEnd + 1;
        if (key == "*bW") {  // a row of dots, uncompressed: no compression mode is ever set
            const auto bytes = static_cast<std::size_t>(value);
            if (at + bytes > stream.size()) fail("a raster row cut short");
            TransferRow(state, stream.substr(at, bytes));
            at += bytes;
            continue;
        }
        const auto handler = kCommands.find(key);
        if (handler == kCommands.end()) fail("unexpected command ESC " + key);
        handler->second(state, value);
    }
    if (state.inRaster || !state.page.isNull()) throw std::runtime_error("PCL: the stream ends inside a page");
    return state.raster;
}
