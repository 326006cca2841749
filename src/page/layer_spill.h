#pragma once
#include <QtGlobal>
#include <memory>
#include <string>

class QIODevice;

// The layers laid under a run of pages, each kept in a device (an unnamed file, or a
// buffer for a few pages) as soon as it is made, so that none waits in memory for the
// join that writes them. They are read back once, in the order they were made, so the
// spill holds nothing of a page in memory, not even where its layer lies. For one
// thread at a time.
class LayerSpill {
public:
    explicit LayerSpill(std::unique_ptr<QIODevice> device);
    ~LayerSpill();

    // Keeps the next page's layer, deflated; an empty one for a page with none.
    void Add(const std::string& layer);
    std::size_t Pages() const { return pages_; }
    bool AnyLayer() const { return any_; }
    // The layer of the next page not yet read back, from the first on (empty for a page
    // with none); throws std::runtime_error when it cannot be read back or none is left.
    std::string Next();
    // Every layer is on the device (the device's error tells why not).
    bool Flush();
    QIODevice& Device() { return *device_; }

private:
    std::unique_ptr<QIODevice> device_;
    std::size_t pages_ = 0;
    std::size_t read_ = 0;
    bool any_ = false;
};
