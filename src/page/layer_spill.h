#pragma once
#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

// The layers laid under a run of pages, each kept in a device (an unnamed file, or a
// buffer for a few pages) as soon as it is made, so that none waits in memory for the
// join that writes them. For one thread at a time.
class LayerSpill {
public:
    explicit LayerSpill(std::unique_ptr<QIODevice> device);
    ~LayerSpill();

    // Keeps the next page's layer, deflated; an empty one for a page with none.
    void Add(const std::string& layer);
    std::size_t Pages() const { return places_.size(); }
    bool Empty(std::size_t page) const { return places_.at(page).size == 0; }
    bool AnyLayer() const { return any_; }
    // The layer of a page as kept; throws std::runtime_error when it cannot be read back.
    std::string Read(std::size_t page);
    // Every layer is on the device (the device's error tells why not).
    bool Flush();
    QIODevice& Device() { return *device_; }

private:
    struct Place {
        qint64 offset;
        qint64 size;
    };
    std::unique_ptr<QIODevice> device_;
    std::vector<Place> places_;
    qint64 end_ = 0;
    bool any_ = false;
};
