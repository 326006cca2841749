#include "page/layer_spill.h"

#include <QFileDevice>
#include <QIODevice>
#include <stdexcept>

LayerSpill::LayerSpill(std::unique_ptr<QIODevice> device) : device_(std::move(device)) {}

LayerSpill::~LayerSpill() = default;

void LayerSpill::Add(const std::string& layer) {
    const qint64 size = static_cast<qint64>(layer.size());
    // A short write shows in the device's error, which Flush reports for the whole run.
    if (size > 0) device_->write(layer.data(), size);
    places_.push_back({end_, size});
    end_ += size;
    any_ = any_ || size > 0;
}

std::string LayerSpill::Read(std::size_t page) {
    const Place place = places_.at(page);
    std::string layer(static_cast<std::size_t>(place.size), '\0');
    if (!device_->seek(place.offset) || device_->read(layer.data(), place.size) != place.size)
        throw std::runtime_error("cannot read a page's layer back: " + device_->errorString().toStdString());
    return layer;
}

bool LayerSpill::Flush() {
    auto* file = qobject_cast<QFileDevice*>(device_.get());
    return !file || (file->flush() && file->error() == QFileDevice::NoError);
}
