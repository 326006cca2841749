#include "symbology/element_walk.h"

#include "symbology/code39.h"
#include "symbology/code39_tables.h"

BarRun WalkElements(std::string_view symbolString, int narrowWidth, int wideWidth, int startX) {
    BarRun run{{}, startX, {}};
    run.bars.reserve(symbolString.size() * 5);
    run.characterEnds.reserve(symbolString.size());
    int x = startX;
    for (const char c : symbolString) {
        const std::string_view pattern = ElementPattern(c);
        for (int j = 0; j < kElementsPerCharacter; ++j) {
            const int width = pattern[j] == 'W' ? wideWidth : narrowWidth;
            if (j % 2 == 0)
                run.bars.push_back({x, width});
            x += width;
        }
        x += narrowWidth;
        run.characterEnds.push_back(run.bars.size());
    }
    run.endX = x;
    return run;
}
