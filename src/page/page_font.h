#pragma once
#include <QFont>
#include <QSize>
#include <string_view>

// The page font ("細明體", Big5) at a height in printer pixels.
QFont PageFont(int pixelHeight);

// Width and height of a Big5 text's cell in that font, in printer pixels.
QSize MeasureText(std::string_view big5, int pixelHeight);
