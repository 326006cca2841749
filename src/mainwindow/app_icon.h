#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's icon: a white label in a black frame with five bars of different widths,
// drawn on a 32 x 32 grid. The window, the menu's PNGs and the scalable SVG all come from it.

// The icon at side x side pixels, every edge on a pixel boundary.
QImage AppIconImage(int side);

// The icon as an SVG document on the 32 x 32 grid.
QByteArray AppIconSvg();

// The icon at the usual menu sizes.
QIcon AppIcon();

// The sizes a desktop's icon theme asks for.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
