#include "verify/label_bands.h"

#include <algorithm>
#include <numeric>

std::vector<Band> PlanBands(const std::vector<LabelMark>& marks) {
    std::vector<std::size_t> order(marks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return marks[a].quietZone.top() < marks[b].quietZone.top();
    });
    std::vector<Band> bands;
    std::size_t open = 0;  // the band still growing downwards, when below bands.size()
    bool any = false;
    for (const std::size_t i : order) {
        const QRect& zone = marks[i].quietZone;
        if (zone.isEmpty()) {
            bands.push_back({QRect(), {i}});
            continue;
        }
        const QRect united = any ? bands[open].area.united(zone) : zone;
        if (any && zone.top() <= bands[open].area.bottom() &&
            static_cast<long long>(united.width()) * united.height() <= kMostBandPixels) {
            bands[open].area = united;
            bands[open].marks.push_back(i);
        } else {
            bands.push_back({zone, {i}});
            open = bands.size() - 1;
            any = true;
        }
    }
    return bands;
}
