#include "page/stamp_table.h"

int StampTable::Id(const Shape& shape) {
    const std::string key(reinterpret_cast<const char*>(shape.data()), shape.size() * sizeof(int));
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto [it, fresh] = ids_.try_emplace(key, static_cast<int>(shapes_.size()));
    if (fresh) shapes_.push_back(shape);
    return it->second;
}

std::vector<StampTable::Shape> StampTable::Shapes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return shapes_;
}
