#include "support/dymo_stream.h"

#include <QImage>
#include <cmath>
#include <stdexcept>

#include "support/device_file.h"

namespace {

// The driver's margins (its PPD's HWMargins), points: left and right, top and bottom.
constexpr double kSideMargin = 2;
constexpr double kEndMargin = 14.9;

constexpr char kEscape = '\033';
constexpr char kLine = '\026';  // SYN: one line of dots follows

// The escape sequences the filter writes, each by its letter and the bytes after it.
struct Sequence {
    char letter = 0;
    int bytes = 0;
    const char* meaning = "";
};
const Sequence kSequences[] = {
    {'@', 0, "reset"},
    {'L', 2, "label length in lines, high byte first"},
    {'D', 1, "bytes a line"},
    {'e', 0, "normal darkness"},
    {'q', 1, "roll"},
    {'f', 2, "skip lines: 1, then their number"},
    {'E', 0, "form feed: the label is done"},
};

struct State {
    int length = 0, lineBytes = 0;
    QImage page;
    int row = 0;
    DeviceRaster raster;
};

void StartLabel(State& state) {
    if (!state.page.isNull()) return;
    if (state.length <= 0 || state.lineBytes <= 0) throw std::runtime_error("Dymo: a line before the label's size");
    const int margin = static_cast<int>(std::lround(kEndMargin * state.raster.dpiDown / 72));
    state.page = QImage(state.lineBytes * 8, state.length - 2 * margin, QImage::Format_Grayscale8);
    state.page.fill(255);
    state.row = 0;
}

void Run(State& state, char letter, const std::string& bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (letter) {
        case 'L': state.length = byte(0) * 256 + byte(1); break;
        case 'D': state.lineBytes = byte(0); break;
        case 'q':
            if (bytes != "1") throw std::runtime_error("Dymo: roll " + bytes);
            break;
        case 'f':
            if (byte(0) != 1) throw std::runtime_error("Dymo: ESC f without 1");
            StartLabel(state);
            state.row += byte(1);
            break;
        case 'E':
            if (state.page.isNull()) throw std::runtime_error("Dymo: a form feed with no label");
            state.raster.pages.push_back(state.page);
            state.page = QImage();
            break;
        default: break;  // '@', 'e': no dot moves
    }
}

}  // namespace

DeviceRaster ReadDymoStream(const std::string& path, int dpi) {
    const std::string stream = ReadDeviceFile(path, "Dymo");
    State state;
    state.raster.dpiAcross = state.raster.dpiDown = dpi;
    state.raster.origin = QPointF(kSideMargin, kEndMargin);
    // Escapes alone bring the printer back in step whatever it was in the middle of.
    std::size_t at = 0;
    while (at + 1 < stream.size() && stream[at] == kEscape && stream[at + 1] == kEscape) ++at;
    while (at < stream.size()) {
        if (stream[at] == kLine) {
            StartLabel(state);
            if (at + 1 + state.lineBytes > stream.size()) throw std::runtime_error("Dymo: a line cut short");
            if (state.row >= state.page.height()) throw std::runtime_error("Dymo: a line past the label's end");
            uchar* gray = state.page.scanLine(state.row++);
            for (int x = 0; x < state.lineBytes * 8; ++x)
                if ((static_cast<unsigned char>(stream[at + 1 + x / 8]) >> (7 - x % 8)) & 1) gray[x] = 0;
            at += 1 + state.lineBytes;
            continue;
        }
        const Sequence* found = nullptr;
        if (stream[at] == kEscape && at + 1 < stream.size())
            for (const Sequence& sequence : kSequences)
                if (sequence.letter == stream[at + 1]) found = &sequence;
        if (!found || at + 2 + found->bytes > stream.size())
            throw std::runtime_error("Dymo: unexpected byte at " + std::to_string(at));
        Run(state, found->letter, stream.substr(at + 2, found->bytes));
        at += 2 + found->bytes;
    }
    if (!state.page.isNull()) throw std::runtime_error("Dymo: the stream ends inside a label");
    return state.raster;
}
