#include "page/layer_spill.h"

#include <QFileDevice>
#include <QIODevice>
#include <cstdint>
#include <stdexcept>

namespace {

// Each layer is kept after its length, in this many bytes.
using Length = std::uint32_t;

}  // namespace

LayerSpill::LayerSpill(std::unique_ptr<QIODevice> device) : device_(std::move(device)) {}

LayerSpill::~LayerSpill() = default;

void LayerSpill::Add(const std::string& layer) {
    // A layer is a page's fills, some kilobytes deflated; one of 4 GiB would be no page.
    const Length length = static_cast<Length>(layer.size());
    if (length != layer.size()) throw std::length_error("a page's layer is too long");
    // A short write shows in the device's error, which Flush reports for the whole run.
    device_->write(reinterpret_cast<const char*>(&length), sizeof length);
    if (length > 0) device_->write(layer.data(), length);
    ++pages_;
    any_ = any_ || length > 0;
}

std::string LayerSpill::Next() {
    if (read_ == pages_) throw std::logic_error("more pages than layers");
    if (read_ == 0 && !device_->seek(0))
        throw std::runtime_error("cannot read a page's layer back: " + device_->errorString().toStdString());
    Length length = 0;
    std::string layer;
    if (device_->read(reinterpret_cast<char*>(&length), sizeof length) == sizeof length) {
        layer.resize(length);
        if (length == 0 || device_->read(layer.data(), length) == length) {
            ++read_;
            return layer;
        }
    }
    throw std::runtime_error("cannot read a page's layer back: " + device_->errorString().toStdString());
}

bool LayerSpill::Flush() {
    auto* file = qobject_cast<QFileDevice*>(device_.get());
    return !file || (file->flush() && file->error() == QFileDevice::NoError);
}
