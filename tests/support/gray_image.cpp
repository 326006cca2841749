#include "support/gray_image.h"

#include "symbology/element_walk.h"

GrayImage RenderSymbol(std::string_view symbolString, int narrow, int wide, int quietZone, int barHeight) {
    const BarRun run = WalkElements(symbolString, narrow, wide, quietZone);
    GrayImage image{run.endX + quietZone, barHeight + 20, {}};
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
    for (const Bar& bar : run.bars)
        for (int y = 10; y < 10 + barHeight; ++y)
            for (int x = bar.x; x < bar.x + bar.width; ++x)
                image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
    return image;
}
